#include "QtChineseTexts.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

// The message box's button is Qt's own text: with the translation it reads as the rest of the
// player does, and installing twice keeps one translation.
TEST(QtChineseTexts, AMessageBoxButtonReadsInChinese) {
    ASSERT_TRUE(tk::installQtChineseTexts()) << "Qt's translations are not installed";
    ASSERT_TRUE(tk::installQtChineseTexts());
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("标题"), QStringLiteral("正文"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}
