/*
 * A track-properties dialog built from the "properties" layout, whose fields are all read-only. It
 * shows the tags and format of the track that currentTrack_ returns at the time of each refresh. A
 * refresh happens on the created step, on the reload button, and through showTrack when the
 * player's track changes. Closing the dialog destroys its window. From then on isOpen() is false
 * and showTrack, setTrackNavigation and raise() return at once, so signals still connected to a
 * closed dialog have no effect. The previous and next buttons only emit signals, and their enabled
 * state comes from setTrackNavigation.
 */
#include "PropertiesWindow.h"

#include "LayoutData.h"
#include "Layouts.h"
#include "PropertiesTexts.h"
#include "PropertiesWindowUnits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace app {
namespace {

using namespace ui::properties_window;

// Both the name and the value are HTML-escaped, so tag or codec text containing < or & appears
// literally in the rich-text label.
QString formatTable(const std::vector<properties_texts::FormatRow>& rows) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const auto& row : rows)
        html += QStringLiteral("<tr><td style=\"padding: 3px 4px 3px 0\">%1:</td><td "
                               "style=\"padding: 3px 0\">%2</td></tr>")
                    .arg(row.name.toHtmlEscaped(), row.value.toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

} // namespace

PropertiesWindow::PropertiesWindow(QWidget* owner, std::function<TrackInfo()> currentTrack)
    : currentTrack_(std::move(currentTrack)),
      window_(ui::buildWindow(QStringLiteral("properties"), owner)) {
    // The units are prepared before load() runs the created step, so the first showTrack already
    // finds the format label in place.
    prepareUnits();
    bindHandlers();
}

PropertiesWindow::~PropertiesWindow() = default;

void PropertiesWindow::prepareUnits() {
    tk::Window& w = *window_;
    // Nothing here is ever written back to the file, so nothing invites editing.
    for (const QString& name : {kFileName, kTitle, kArtist, kAlbum, kYear, kTrack}) {
        // qobject_cast gives null when the layout holds a different widget type, and such a widget
        // is then left unchanged.
        if (auto* edit = qobject_cast<QLineEdit*>(w.unit(name)->widget()))
            edit->setReadOnly(true);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w.unit(kComment)->widget())) {
        edit->setReadOnly(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Saving stays off, and both navigation buttons start disabled until the owner reports the
    // playlist's state.
    w.unit(kSaveButton)->setDisabled(true);
    setTrackNavigation(false, false);

    tk::Unit* box = w.unit(kFormatBox);
    box->setText(QStringLiteral("音频格式"));
    // The label is a child of the box's widget and is placed by a layout installed on that same
    // widget, so it fills the box inside the 6-pixel margins.
    auto* label = new QLabel(box->widget());
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Narrow margins: the box is only 176 pixels wide and a codec name is long.
    auto* layout = new QVBoxLayout(box->widget());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(label);
    // present() checks formatLabel_ for null before writing to it.
    formatLabel_ = label;
}

void PropertiesWindow::bindHandlers() {
    tk::Window& w = *window_;
    using E = tk::EventKind;
    w.bind({}, E::Created, [this](const tk::EventArgs&) {
        showTrack();
        return true;
    });
    // Reported when the widget has closed (the close box or the close button): the window is
    // destroyed, not kept hidden.
    w.bind({}, E::Destroying, [this](const tk::EventArgs&) {
        // Destroying the window here is what makes isOpen() false, and every public method checks
        // isOpen() first.
        window_->destroy();
        return true;
    });
    w.bind(kReloadButton, E::Click, [this](const tk::EventArgs&) {
        showTrack();
        return true;
    });
    w.bind(kCloseButton, E::Click, [this](const tk::EventArgs&) {
        // Closing the widget leads to the Destroying handler above, the same path the window's
        // close box takes.
        window_->widget()->close();
        return true;
    });
    w.bind(kPreviousButton, E::Click, [this](const tk::EventArgs&) {
        // The dialog does not move through the playlist itself; its owner connects these signals.
        emit previousRequested();
        return true;
    });
    w.bind(kNextButton, E::Click, [this](const tk::EventArgs&) {
        emit nextRequested();
        return true;
    });
}

void PropertiesWindow::load() {
    window_->load();
}

bool PropertiesWindow::isOpen() const {
    return !window_->isDestroyed();
}

void PropertiesWindow::raise() {
    if (!isOpen())
        return;
    QWidget* widget = window_->widget();
    widget->show();
    widget->raise();
    widget->activateWindow();
}

void PropertiesWindow::showTrack() {
    if (!isOpen())
        return;
    // The track is read again on every call, so a reload picks up a new track or changed tags.
    properties_ = readTrackProperties(currentTrack_());
    present();
}

void PropertiesWindow::setTrackNavigation(bool hasPrevious, bool hasNext) {
    if (!isOpen())
        return;
    window_->unit(kPreviousButton)->setDisabled(!hasPrevious);
    window_->unit(kNextButton)->setDisabled(!hasNext);
}

void PropertiesWindow::present() {
    tk::Window& w = *window_;
    const media::TrackDetails& tags = properties_.tags;
    w.unit(kFileName)->setText(properties_texts::fileName(properties_));
    w.unit(kTitle)->setText(QString::fromStdString(tags.title));
    w.unit(kArtist)->setText(QString::fromStdString(tags.artist));
    w.unit(kAlbum)->setText(QString::fromStdString(tags.album));
    w.unit(kYear)->setText(QString::fromStdString(tags.year));
    w.unit(kTrack)->setText(QString::fromStdString(tags.track));
    w.unit(kComment)->setText(QString::fromStdString(tags.comment));
    // The list holds the track's genre alone: there is nothing to choose from while the
    // window cannot save.
    if (auto* genre = qobject_cast<QComboBox*>(w.unit(kGenre)->widget())) {
        // The list is cleared first, so an empty genre leaves it empty instead of keeping the
        // previous track's genre.
        genre->clear();
        if (!tags.genre.empty())
            genre->addItem(QString::fromStdString(tags.genre));
    }
    if (formatLabel_)
        formatLabel_->setText(formatTable(properties_texts::formatRows(properties_)));
}

} // namespace app
