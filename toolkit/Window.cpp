/*
 * Builds a live window from its layout data and passes what happens in it to handlers bound under
 * a (unit name, event) key, where an empty name stands for the window itself. build() creates
 * every unit through the unit factory, then sets parents in a second pass, shifts units on tab
 * pages by the control's page origin, and stacks the units. connectUnit turns Qt signals into
 * fire() calls, and eventFilter does the same for mouse and drop events. load() reports "created"
 * with loading_ set, so a request to hide waits until the handlers return. destroyed_ keeps the
 * "destroying" report to a single one, whether the window is closed or destroy() is called.
 */
#include "Window.h"

#include "ColourPicker.h"
#include "HtmlView.h"
#include "LocalFileNames.h"

#include "PictureButton.h"
#include "PictureDecoding.h"
#include "TabControl.h"
#include "UnitFactory.h"
#include "WindowWidget.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace tk {
namespace {

// Bits are Ctrl 1, Shift 2, Alt 4, so Ctrl+Alt gives 5; other modifiers add nothing.
int keyState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ControlModifier ? 1 : 0) | (modifiers & Qt::ShiftModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// A title bar holds one line, shown as written: control characters (a file name's line break)
// become spaces, and Qt's "modified" mark [*] is doubled, which Qt shows as one [*].
QString titleBarText(const QString& caption) {
    QString text = caption;
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    // The brackets are doubled after the control characters are replaced: "Song [*]" becomes "Song
    // [*][*]".
    return text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

// build() reads the copy in spec_, not the argument. An owner makes the widget a dialog-type
// window of that owner.
Window::Window(const WindowSpec& spec, QWidget* owner) : spec_(spec) {
    widget_ = new WindowWidget(owner);
    build();
}

// widget_ is a QPointer, so once the widget has been deleted elsewhere (a deleteLater after
// destroy(), or its owner) data() is null and nothing is deleted twice.
Window::~Window() {
    delete widget_.data();
}

QWidget* Window::widget() const {
    return widget_.data();
}

Unit* Window::unit(const QString& name) const {
    return unitsByName_.value(name, nullptr);
}

void Window::build() {
    WindowWidget* w = widget_.data();
    w->setObjectName(spec_.name);
    if (spec_.frameless)
        w->setWindowFlag(Qt::FramelessWindowHint);
    // caption_ keeps the text as given; only the title bar gets the cleaned text, and caption()
    // returns the text as given.
    caption_ = spec_.caption;
    w->setWindowTitle(titleBarText(caption_));
    // An owned window's designed place is on its owner's monitor.
    const QScreen* ownerScreen = w->parentWidget() ? w->parentWidget()->screen() : nullptr;
    const QPoint origin = ownerScreen ? ownerScreen->geometry().topLeft() : QPoint();
    // With an owner on a monitor whose top-left is (1920, 0), a layout left of 100 places the
    // window at x 2020; without an owner the layout's numbers are used as they stand.
    w->setGeometry(origin.x() + spec_.left, origin.y() + spec_.top, spec_.width, spec_.height);
    if (!spec_.icon.isEmpty()) {
        // The icon shows in the desktop's task lists, not in the window: it is decoded (with
        // its image plugin loaded) in the first turn of the event loop, after the window maps.
        QTimer::singleShot(0, w, [w, icon = spec_.icon] {
            // w is the context object of the single shot, so the icon is not set if the widget is
            // deleted before the event loop turns.
            w->setWindowIcon(QIcon(decodePixmap(skinPicture(icon))));
        });
    }
    w->setBackground(skinPicture(spec_.background), static_cast<PictureMode>(spec_.pictureMode),
                     fromColourRef(spec_.backgroundColour));
    // fire() returns true when no handler is bound, so the window closes unless a bound handler
    // returns false.
    w->onQueryClose = [this] { return fire({}, EventKind::QueryClose); };
    // A close from the title bar reports "destroying" through the same guarded path as destroy().
    w->onClosed = [this] { reportDestroying(); };
    w->onShown = [this] { fire({}, EventKind::Shown); };
    w->installEventFilter(this);

    for (const UnitSpec& spec : spec_.units) {
        QObject* object = createUnitObject(spec, w);
        units_.push_back(std::make_unique<Unit>(spec, object));
        // A repeated name would make the later unit the one that lookups find.
        unitsByName_.insert(spec.name, units_.back().get()); // names are unique in a window
    }
    // Containers may come after the units they hold, so parents are set in a second pass.
    for (std::size_t i = 0; i < units_.size(); ++i) {
        // The first loop added one Unit per spec, even one whose object is null, so index i pairs
        // each unit with its spec.
        const UnitSpec& spec = spec_.units.at(static_cast<int>(i));
        Unit& unit = *units_[i];
        QWidget* child = unit.widget();
        if (child && !spec.container.isEmpty()) {
            QWidget* container = this->unit(spec.container)->widget();
            // An out-of-range page gives a null page widget, and the child then goes onto the tab
            // control itself.
            if (auto* tabs = qobject_cast<QTabWidget*>(container); tabs && tabs->widget(spec.page))
                container = tabs->widget(spec.page);
            // setParent hides a widget, so visibility is applied only after this point.
            child->setParent(container);
        }
        unit.move(spec.left, spec.top, spec.width, spec.height);
        unit.setVisible(spec.visible);
        unit.setDisabled(spec.disabled);
        if (child) {
            child->setFocusPolicy(spec.focusable ? Qt::StrongFocus : Qt::NoFocus);
            if (spec.pointer == Pointer::Hand)
                child->setCursor(Qt::PointingHandCursor);
            else if (spec.pointer == Pointer::Arrow)
                child->setCursor(Qt::ArrowCursor);
        }
        connectUnit(unit, spec);
    }
    // The units on a tab control's pages are placed from the control's corner.
    for (std::size_t i = 0; i < units_.size(); ++i) {
        const UnitSpec& spec = spec_.units.at(static_cast<int>(i));
        QWidget* child = units_[i]->widget();
        auto* tabs = child && !spec.container.isEmpty()
                         ? qobject_cast<TabControl*>(unit(spec.container)->widget())
                         : nullptr;
        // Only children that actually sit on a page are shifted: with a page origin of (2, 24), a
        // unit laid out at (10, 40) ends at (8, 16) on the page.
        if (tabs && child->parentWidget() == tabs->widget(spec.page))
            child->move(child->pos() - tabs->pageOrigin());
    }
    // The first unit of the layout lies on top of the ones after it.
    for (auto it = units_.rbegin(); it != units_.rend(); ++it) {
        // Raising runs from the last unit to the first, so the first unit is raised last and ends
        // on top.
        if (QWidget* child = (*it)->widget())
            child->raise();
    }
}

void Window::connectUnit(Unit& unit, const UnitSpec& spec) {
    QObject* object = unit.object();
    if (!object)
        return;
    const QString name = unit.name();
    // eventFilter finds the unit's name through this map; objects missing from it are ignored
    // there.
    unitNames_.insert(object, name);
    if (QWidget* child = unit.widget()) {
        child->installEventFilter(this);
        // Without tracking, Qt sends moves only while a button is held.
        if (spec.events.contains(EventKind::MouseMoved))
            child->setMouseTracking(true);
    }
    auto report = [this, name](EventKind event) {
        return [this, name, event] { fire(name, event); };
    };
    // Only the first cast that matches connects, so the picture button class is tried before the
    // general button class.
    if (auto* button = qobject_cast<PictureButton*>(object))
        connect(button, &PictureButton::clicked, this, report(EventKind::Click));
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        connect(button, &QAbstractButton::clicked, this, report(EventKind::Click));
    else if (auto* edit = qobject_cast<QLineEdit*>(object))
        connect(edit, &QLineEdit::textChanged, this, report(EventKind::TextChanged));
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(object))
        connect(edit, &QPlainTextEdit::textChanged, this, report(EventKind::TextChanged));
    else if (auto* timer = qobject_cast<QTimer*>(object))
        connect(timer, &QTimer::timeout, this, report(EventKind::Tick));
    else if (auto* slider = qobject_cast<QSlider*>(object))
        connect(slider, &QSlider::valueChanged, this, report(EventKind::PositionChanged));
    else if (auto* view = qobject_cast<HtmlView*>(object))
        connect(view, &HtmlView::anchorClicked, this, [this, name](const QUrl& address) {
            EventArgs args;
            args.address = address.toString();
            // The result of fire() is not used here, so the handler cannot refuse the navigation.
            fire(name, EventKind::AboutToNavigate, args);
        });
}

void Window::setDropHandler(std::function<void(const QStringList& files)> handler) {
    dropHandler_ = std::move(handler);
    // An empty std::function converts to false, so clearing the handler also stops the widget from
    // accepting drops.
    if (widget_)
        widget_->setAcceptDrops(bool(dropHandler_));
}

namespace {

QStringList localFiles(const QMimeData* data) {
    QStringList files;
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            // Links that are not local files are skipped: dropping one file together with a web
            // address gives a single name.
            if (url.isLocalFile())
                files << platform::localFileOfUrl(url);
        }
    }
    return files;
}

} // namespace

bool Window::filterDrop(QEvent* event) {
    if (!dropHandler_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event is a kind of drag-move event, so this cast holds for both types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (localFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->acceptProposedAction();
        // A copy: the handler may replace itself.
        const auto handler = dropHandler_;
        handler(files);
        return true;
    }
    default:
        return false;
    }
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    // The event's type first: during the widget's destruction it is no longer a WindowWidget.
    const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                      event->type() == QEvent::Drop;
    // Drops are handled only on the window widget; returning true consumes the event.
    if (drag && watched == widget_.data() && filterDrop(event))
        return true;
    EventKind kind;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool press = event->type() == QEvent::MouseButtonPress;
        // Buttons other than the left and right are not reported.
        if (mouse->button() == Qt::LeftButton)
            kind = press ? EventKind::LeftPressed : EventKind::LeftReleased;
        else if (mouse->button() == Qt::RightButton)
            kind = press ? EventKind::RightPressed : EventKind::RightReleased;
        else
            return false;
        break;
    }
    case QEvent::MouseButtonDblClick:
        kind = EventKind::DoubleClick;
        break;
    case QEvent::MouseMove:
        kind = EventKind::MouseMoved;
        break;
    default:
        return false;
    }
    // The window itself has an empty name; any other watched object must be a registered unit.
    const QString name = watched == widget_.data() ? QString() : unitNames_.value(watched);
    if (name.isEmpty() && watched != widget_.data())
        return false;
    // Without a bound handler the event passes on untouched.
    if (!handlers_.contains({name, kind}))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    // The position is in the coordinates of the watched widget, for example a click 5 pixels into
    // a button gives x 5.
    fire(name, kind, {pos.x(), pos.y(), keyState(mouse->modifiers()), {}});
    // A picture button keeps its own reaction (it shows pressed and accepts the event); for
    // other units the handled event ends here and does not reach the window behind them.
    return watched != widget_.data() && !qobject_cast<PictureButton*>(watched);
}

bool Window::bind(const QString& unitName, EventKind event, Handler handler) {
    // An empty unit name checks the window's own event list, and any other name checks that unit's
    // list.
    const QVector<EventKind>* events = &spec_.events;
    if (!unitName.isEmpty()) {
        const UnitSpec* unit = spec_.unit(unitName);
        if (!unit)
            return false;
        events = &unit->events;
    }
    if (!events->contains(event))
        return false;
    // Binding the same key again replaces the earlier handler.
    handlers_.insert({unitName, event}, std::make_shared<const Handler>(std::move(handler)));
    if (event == EventKind::Tick)
        unit(unitName)->setTimerListened(true);
    return true;
}

QStringList Window::unboundEvents() const {
    QStringList missing;
    for (EventKind event : spec_.events) {
        if (!handlers_.contains({QString(), event}))
            missing << QStringLiteral("/") + eventName(event);
    }
    for (const UnitSpec& unit : spec_.units) {
        for (EventKind event : unit.events) {
            if (!handlers_.contains({unit.name, event}))
                missing << unit.name + QStringLiteral("/") + eventName(event);
        }
    }
    return missing;
}

bool Window::fire(const QString& unitName, EventKind event, const EventArgs& args) {
    const std::shared_ptr<const Handler> handler = handlers_.value({unitName, event});
    // value() gives a null pointer for a missing key, which counts as not refused; the local copy
    // keeps the handler alive while it runs.
    return handler ? (*handler)(args) : true;
}

void Window::load() {
    loading_ = true;
    wantVisible_ = spec_.visible;
    fire({}, EventKind::Created);
    loading_ = false;
    // If the data says visible but the "created" handler hid the window, it is never shown; if a
    // handler destroyed the window, nothing is applied.
    if (!destroyed_ && widget_)
        widget_->setVisible(wantVisible_);
}

void Window::reportDestroying() {
    if (destroyed_)
        return;
    // The flag is set before firing, so a handler that calls destroy() does not report a second
    // time.
    destroyed_ = true;
    fire({}, EventKind::Destroying);
}

void Window::destroy() {
    reportDestroying();
    if (widget_) {
        widget_->hide();
        // Hidden now and deleted on a later turn of the event loop; widget_ then becomes null.
        widget_->deleteLater();
    }
}

bool Window::isDestroyed() const {
    // This is also true when the owner deleted the widget without destroy().
    return destroyed_ || !widget_;
}

// All four geometry getters give 0 once the widget is gone.
int Window::left() const {
    return widget_ ? widget_->x() : 0;
}

int Window::top() const {
    return widget_ ? widget_->y() : 0;
}

int Window::width() const {
    return widget_ ? widget_->width() : 0;
}

int Window::height() const {
    return widget_ ? widget_->height() : 0;
}

void Window::move(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                  std::optional<int> height) {
    if (!widget_)
        return;
    // Missing values keep the current ones: move(10, {}, 300) keeps the top and the height, and
    // negative sizes become 0.
    widget_->move(left.value_or(this->left()), top.value_or(this->top()));
    widget_->resize(std::max(0, width.value_or(this->width())),
                    std::max(0, height.value_or(this->height())));
}

QString Window::caption() const {
    return widget_ ? caption_ : QString();
}

void Window::setCaption(const QString& caption) {
    if (!widget_ || caption_ == caption)
        return;
    caption_ = caption;
    widget_->setWindowTitle(titleBarText(caption));
    // Setting the same caption again emits nothing.
    emit captionChanged(caption);
}

bool Window::isVisible() const {
    if (loading_)
        return wantVisible_;
    return widget_ && widget_->isVisible();
}

void Window::setVisible(bool visible) {
    wantVisible_ = visible;
    // While loading, hiding waits for the end of "created"; showing happens at once, since
    // the created steps may need the window on screen.
    if (widget_ && (!loading_ || visible))
        widget_->setVisible(visible);
}

void Window::setPlacement(int placement) {
    if (!widget_)
        return;
    // Values other than 1 and 2 do nothing.
    if (placement == 2) {
        widget_->showMinimized();
    } else if (placement == 1) {
        // Centred on its owner's monitor, where the person is looking.
        const QWidget* anchor = widget_->parentWidget() ? widget_->parentWidget() : widget_.data();
        if (const QScreen* screen = anchor->screen()) {
            // The available geometry leaves out the desktop's panels and task bars.
            widget_->move(centredIn(screen->availableGeometry(), widget_->size()));
        }
    }
}

QPoint centredIn(const QRect& area, const QSize& size) {
    // In an area of (0, 0, 1920×1040) a window of 800×600 gives (959, 519) − (399, 299) = (560,
    // 220); a window 2000 wide gives x −40, which is raised to 0.
    const QPoint centred = area.center() - QRect(QPoint(0, 0), size).center();
    return {std::max(centred.x(), area.left()), std::max(centred.y(), area.top())};
}

} // namespace tk
