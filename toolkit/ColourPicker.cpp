/*
 * Converts between QColor and 0x00BBGGRR values. It also makes buttons that keep such a value in
 * their "colour" property, show it with a style sheet, and change it through a colour dialog.
 */
#include "ColourPicker.h"

#include <QColorDialog>
#include <QPushButton>

namespace tk {

QColor fromColourRef(std::uint32_t colour) {
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

std::uint32_t toColourRef(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

QPushButton* makeColourPicker(QWidget* parent) {
    auto* picker = new QPushButton(parent);
    QObject::connect(picker, &QPushButton::clicked, picker, [picker] {
        // Window-modal and opened, not run: the player goes on playing while it is open.
        auto* dialog =
            new QColorDialog(fromColourRef(picker->property("colour").toUInt()), picker->window());
        // The dialog deletes itself when closed. Since the picker is the context of the
        // connection, the connection ends if the picker is destroyed first.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        QObject::connect(
            dialog, &QColorDialog::colorSelected, picker,
            [picker](const QColor& chosen) { setPickerColour(picker, toColourRef(chosen)); });
        dialog->open();
    });
    return picker;
}

void setPickerColour(QPushButton* picker, std::uint32_t colour) {
    // The colour is stored as an unsigned value and read back with toUInt when the dialog opens.
    picker->setProperty("colour", colour);
    picker->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #606060;")
                              .arg(fromColourRef(colour).name()));
}

} // namespace tk
