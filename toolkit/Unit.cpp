/*
 * Gives typed access to a QObject held through a QPointer. Each accessor tries, in order, the Qt
 * classes it knows (labels, buttons, edits, combo boxes, timers, sliders) and acts on the first
 * match; otherwise reads give empty or zero and writes are dropped. When the object is not a
 * widget, its geometry and visibility live in the unit's own fields. Some state rides on dynamic
 * properties of the object: "caption", "pictureBytes", "transparentColour", "intervalMs",
 * "listened" and "colour". intProperty and setIntProperty route numbered Prop values to these same
 * accessors.
 */
#include "Unit.h"

#include "ColourPicker.h"
#include "LayoutSpaces.h"
#include "PictureBox.h"
#include "PictureButton.h"
#include "PictureDecoding.h"
#include "TransparentLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace tk {

// The spec's geometry and visibility are stored but not applied to a widget here; while the object
// is a widget, the accessors read the widget's own values instead.
Unit::Unit(const UnitSpec& spec, QObject* object)
    : name_(spec.name), id_(spec.id), kind_(spec.kind), object_(object), tag_(spec.tag),
      objectRect_(spec.left, spec.top, spec.width, spec.height), objectVisible_(spec.visible) {}

QWidget* Unit::widget() const {
    // Once the object is destroyed the QPointer reads null, so the unit then behaves as non-visual
    // and falls back to the stored fields.
    return qobject_cast<QWidget*>(object_.data());
}

int Unit::left() const {
    const QWidget* w = widget();
    return w ? w->x() : objectRect_.x();
}

int Unit::top() const {
    const QWidget* w = widget();
    return w ? w->y() : objectRect_.y();
}

int Unit::width() const {
    const QWidget* w = widget();
    return w ? w->width() : objectRect_.width();
}

int Unit::height() const {
    const QWidget* w = widget();
    return w ? w->height() : objectRect_.height();
}

void Unit::move(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                std::optional<int> height) {
    // Negative sizes, which some position tags produce, give an empty widget; values are kept
    // within what a widget can hold, so that no edge computation overflows.
    static constexpr int limit = QWIDGETSIZE_MAX;
    // Positions are clamped into [-QWIDGETSIZE_MAX, QWIDGETSIZE_MAX].
    const auto place = [](int value) { return std::clamp(value, -limit, limit); };
    // Sizes are clamped from below at zero, so a width of -5 becomes 0.
    const auto size = [](int value) { return std::clamp(value, 0, limit); };
    // Omitted values are read first: with left 10, top 20 and height 30, move({}, {}, 50) gives
    // QRect(10, 20, 50, 30).
    const QRect rect(place(left.value_or(this->left())), place(top.value_or(this->top())),
                     size(width.value_or(this->width())), size(height.value_or(this->height())));
    if (QWidget* w = widget())
        w->setGeometry(rect);
    else
        objectRect_ = rect;
}

bool Unit::isVisible() const {
    const QWidget* w = widget();
    // isHidden reads the widget's own hide flag, so a unit inside a hidden container still reads
    // as visible unless it was hidden itself.
    return w ? !w->isHidden() : objectVisible_;
}

void Unit::setVisible(bool visible) {
    if (QWidget* w = widget())
        w->setVisible(visible);
    else
        objectVisible_ = visible;
}

bool Unit::isDisabled() const {
    // The unit's own flag: a unit inside a disabled container is not itself disabled.
    const QWidget* w = widget();
    // WA_ForceDisabled is set only by disabling this widget directly, unlike isEnabled, which
    // follows the parents; a non-visual unit always reads false.
    return w && w->testAttribute(Qt::WA_ForceDisabled);
}

void Unit::setDisabled(bool disabled) {
    if (QWidget* w = widget())
        w->setDisabled(disabled);
}

QString Unit::text() const {
    QObject* o = object_.data();
    if (auto* label = qobject_cast<TransparentLabel*>(o))
        return label->text();
    if (auto* label = qobject_cast<QLabel*>(o))
        return withoutLayoutSpaces(label->text());
    // Tested before QAbstractButton because a check box is also one, and only this branch strips
    // the layout spaces.
    if (auto* box = qobject_cast<QCheckBox*>(o))
        return withoutLayoutSpaces(box->text());
    // A "caption" property marks a button that shows only a picture; its caption lives there and
    // not in the button's text.
    if (auto* button = qobject_cast<QAbstractButton*>(o))
        return button->property("caption").isValid() ? button->property("caption").toString()
                                                     : button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(o))
        return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(o))
        return edit->toPlainText();
    if (auto* group = qobject_cast<QGroupBox*>(o))
        return group->title();
    if (auto* combo = qobject_cast<QComboBox*>(o))
        return combo->currentText();
    if (auto* action = qobject_cast<QAction*>(o))
        return action->text();
    return {};
}

void Unit::setText(const QString& text) {
    QObject* o = object_.data();
    if (auto* label = qobject_cast<TransparentLabel*>(o))
        label->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(o))
        label->setText(withLayoutSpaces(text));
    else if (auto* box = qobject_cast<QCheckBox*>(o))
        box->setText(withLayoutSpaces(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        // The caption property is written so that the button's face stays without text, mirroring
        // the read in text().
        if (button->property("caption").isValid())
            button->setProperty("caption", text); // picture-only button: keep as tool tip
        else
            button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(o))
        edit->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(o))
        edit->setPlainText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(o))
        group->setTitle(text);
    else if (auto* combo = qobject_cast<QComboBox*>(o)) {
        // An unknown text is appended first, because a non-editable combo box's setCurrentText
        // only selects an existing item: items A and B plus setText("C") give A, B, C with C
        // current.
        if (combo->findText(text) < 0)
            combo->addItem(text);
        combo->setCurrentText(text);
    } else if (auto* action = qobject_cast<QAction*>(o))
        action->setText(text);
}

QByteArray Unit::picture(int n) const {
    QObject* o = object_.data();
    // A PictureButton takes every n; a PictureBox only n 1; any other object answers n 1 from the
    // "pictureBytes" property that setPicture stores on a push button.
    if (auto* button = qobject_cast<PictureButton*>(o))
        return button->picture(n);
    if (auto* box = qobject_cast<PictureBox*>(o))
        return n == 1 ? box->picture() : QByteArray();
    if (o && n == 1)
        return o->property("pictureBytes").toByteArray();
    return {};
}

void Unit::setPicture(int n, const QByteArray& bytes) {
    QObject* o = object_.data();
    if (auto* button = qobject_cast<PictureButton*>(o)) {
        button->setPicture(n, bytes);
    } else if (auto* box = qobject_cast<PictureBox*>(o)) {
        if (n == 1)
            box->setPicture(bytes);
    } else if (auto* button = qobject_cast<QPushButton*>(o); button && n == 1) {
        // Kept so that picture(1) can return the bytes as they were given.
        button->setProperty("pictureBytes", bytes);
        const QPixmap pixmap = decodePixmap(bytes);
        button->setIcon(QIcon(pixmap));
        // The icon is sized to the decoded pixmap so that it is shown at its own size.
        button->setIconSize(pixmap.size());
    }
}

uint32_t Unit::transparentColour() const {
    // A dynamic property on any kind of object; one never set reads as an invalid QVariant and
    // converts to 0.
    return object_ ? object_->property("transparentColour").toUInt() : 0;
}

void Unit::setTransparentColour(uint32_t colour) {
    if (object_)
        object_->setProperty("transparentColour", colour);
}

int Unit::interval() const {
    auto* timer = qobject_cast<QTimer*>(object_.data());
    // Read from "intervalMs", not the timer's own interval, because a stopped timer still keeps
    // the requested value there.
    return timer ? timer->property("intervalMs").toInt() : 0;
}

void Unit::setInterval(int ms) {
    auto* timer = qobject_cast<QTimer*>(object_.data());
    if (!timer)
        return;
    ms = std::max(0, ms);
    // Negative input becomes 0, which stops the timer: setInterval(-5) stores 0 and calls stop().
    timer->setProperty("intervalMs", ms);
    // A timer nobody listens to keeps its interval but does not wake the program.
    if (ms == 0 || !timer->property("listened").toBool())
        timer->stop();
    else
        timer->start(ms);
}

void Unit::setTimerListened(bool listened) {
    if (auto* timer = qobject_cast<QTimer*>(object_.data())) {
        timer->setProperty("listened", listened);
        // Applying the stored interval again starts or stops the timer by the new flag: with 100
        // ms stored, becoming listened calls start(100).
        setInterval(interval());
    }
}

bool Unit::isChecked() const {
    auto* box = qobject_cast<QCheckBox*>(object_.data());
    return box && box->isChecked();
}

void Unit::setChecked(bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(object_.data()))
        box->setChecked(checked);
}

namespace {

// Reports changes of a colour picker's "colour" property, which are no signal.
class ColourWatch : public QObject {
  public:
    // Parented to `context`, so the watch is deleted with it, and the event filter with it.
    ColourWatch(QObject* picker, QObject* context, std::function<void()> changed)
        : QObject(context), changed_(std::move(changed)) {
        picker->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "colour")
            changed_();
        // Returns false so that the property change still reaches the picker itself.
        return false;
    }

  private:
    std::function<void()> changed_;
};

} // namespace

// Each connection or watch ends with `context`; kinds other than slider, check box and colour
// picker get nothing.
void Unit::watchValue(QObject* context, std::function<void()> changed) const {
    if (auto* slider = qobject_cast<QSlider*>(object_.data()))
        QObject::connect(slider, &QSlider::valueChanged, context, std::move(changed));
    else if (auto* box = qobject_cast<QCheckBox*>(object_.data()))
        QObject::connect(box, &QCheckBox::toggled, context, std::move(changed));
    else if (kind_ == Kind::ColourPicker && object_)
        new ColourWatch(object_.data(), context, std::move(changed));
}

int Unit::position() const {
    auto* slider = qobject_cast<QSlider*>(object_.data());
    return slider ? slider->value() : 0;
}

void Unit::setPosition(int position) {
    if (auto* slider = qobject_cast<QSlider*>(object_.data()))
        slider->setValue(position);
}

uint32_t Unit::colour() const {
    // Only a colour picker answers; the colour lives in the object's "colour" property.
    return kind_ == Kind::ColourPicker && object_ ? object_->property("colour").toUInt() : 0;
}

void Unit::setColour(uint32_t colour) {
    auto* button = qobject_cast<QPushButton*>(object_.data());
    if (kind_ != Kind::ColourPicker || !button)
        return;
    setPickerColour(button, colour);
}

void Unit::setTextColour(uint32_t colour) {
    if (auto* label = qobject_cast<TransparentLabel*>(object_.data()))
        label->setTextColour(fromColourRef(colour));
}

void Unit::setFontFace(const QString& face) {
    if (QWidget* w = widget()) {
        QFont font = w->font();
        font.setFamily(face);
        w->setFont(font);
    }
}

void Unit::setFontSize(int points) {
    QWidget* w = widget();
    // A size of zero or less is ignored and the font keeps its size.
    if (w && points > 0) {
        QFont font = w->font();
        font.setPointSize(points);
        w->setFont(font);
    }
}

void Unit::setAlignment(int alignment) {
    if (auto* label = qobject_cast<TransparentLabel*>(object_.data()))
        label->setAlignment(alignment);
}

int Unit::intProperty(Prop prop) const {
    switch (prop) {
    case Prop::Left:
        return left();
    case Prop::Top:
        return top();
    case Prop::Width:
        return width();
    case Prop::Height:
        return height();
    case Prop::Visible:
        return isVisible() ? 1 : 0;
    case Prop::Disabled:
        return isDisabled() ? 1 : 0;
    case Prop::Text:
        // The text property is numeric only for a timer (its interval) and a colour picker (its
        // colour); other kinds read 0 here.
        return kind_ == Kind::Timer ? interval() : kind_ == Kind::ColourPicker ? colour() : 0;
    case Prop::TransparentColour:
        return static_cast<int>(transparentColour());
    case Prop::Checked:
        return isChecked() ? 1 : 0;
    case Prop::Position:
        return position();
    // Tag, Pointer and the pictures have no integer value and read as 0.
    default:
        return 0;
    }
}

void Unit::setIntProperty(Prop prop, int value) {
    switch (prop) {
    case Prop::Left:
        // Each coordinate write passes only its own value, so move keeps the other three.
        move(value, {});
        break;
    case Prop::Top:
        move({}, value);
        break;
    case Prop::Width:
        move({}, {}, value);
        break;
    case Prop::Height:
        move({}, {}, {}, value);
        break;
    case Prop::Visible:
        setVisible(value != 0);
        break;
    case Prop::Disabled:
        setDisabled(value != 0);
        break;
    case Prop::Text:
        if (kind_ == Kind::Timer)
            setInterval(value);
        else if (kind_ == Kind::ColourPicker)
            setColour(static_cast<uint32_t>(value));
        break;
    case Prop::TransparentColour:
        setTransparentColour(static_cast<uint32_t>(value));
        break;
    case Prop::Checked:
        setChecked(value != 0);
        break;
    case Prop::Position:
        setPosition(value);
        break;
    default:
        break;
    }
}

} // namespace tk
