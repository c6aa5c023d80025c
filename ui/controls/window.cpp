#include "ui/controls/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/exit_routine.h"
#include "render/log_font.h"
#include "render/preview_photo.h"
#include "ui/controls/canvas.h"
#include "ui/controls/colour_picker.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/file_dialog_control.h"
#include "ui/controls/super_button.h"
#include "ui/controls/timer.h"
#include "ui/controls/transparent_label.h"

namespace marevisk {
namespace {

Window* g_window = nullptr;

// The top-level widget: Esc closes it from whichever control has the focus, since no control of
// the form keeps Esc for itself and the key travels up to here. Esc and the close button both
// ask the close guard first.
class TopLevel : public QWidget {
  public:
    explicit TopLevel(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

    std::function<bool()> may_close;

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (may_close && !may_close())
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
            close();
        else
            QWidget::keyPressEvent(event);
    }
};

// Asks for the installed face the form's face stands for (see MapFormFonts) rather than leaving
// the toolkit to find it: asked for a face it lacks, the toolkit ranks every installed font twice
// (for the face and for its stand-in) before the first letter is drawn, several milliseconds at
// start. The face drawn, and so every pixel, is the same.
QFont FormFont(const char* face, int pixel_height, int weight) {
    QFont f(QFont::substitute(QString::fromUtf8(face)));
    f.setPixelSize(pixel_height);
    f.setWeight(QFont::Weight(weight));
    KeepHintingOnEveryScreen(f);
    return f;
}

// The window gives way down to this size; the preview and the DIY column scroll below it.
constexpr QSize kLeastClientSize(320, 200);

// `size`, or less where the primary screen's free area is smaller.
QSize FitScreen(QSize size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? size.boundedTo(screen->availableGeometry().size()) : size;
}

// A text canvas draws a one-pixel frame around its client area.
int CanvasFrame(const ControlDef& def) {
    return def.style == ControlStyle::TextCanvas ? 2 : 0;
}

Argb ButtonFace() {
    return QApplication::palette().color(QPalette::Button).rgb() | 0xff000000u;
}

QString Text(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

// `s` in the installed language: a source text of `context`, or as written without a context.
QString Translated(const char* context, const char* s) {
    if (!context || !s || !*s) return Text(s);
    return QCoreApplication::translate(context, s);
}

const char* EventName(Event e) {
    switch (e) {
        case Event::Clicked:
            return "Clicked";
        case Event::TextChanged:
            return "TextChanged";
        case Event::ColourChosen:
            return "ColourChosen";
        case Event::LeftPressed:
            return "LeftPressed";
        case Event::LeftReleased:
            return "LeftReleased";
        case Event::Tick:
            return "Tick";
        case Event::RightPressed:
            return "RightPressed";
        case Event::RightReleased:
            return "RightReleased";
        case Event::PointerMoved:
            return "PointerMoved";
    }
    return "?";
}

// Connects `signal` of `control` taken as a T. False when the control is not a T (the cast
// gives no sender) or the toolkit refuses the connection.
template <class T, class Signal, class Slot>
bool Connect(QObject* control, Signal signal, Slot slot) {
    T* sender = qobject_cast<T*>(control);
    return sender && bool(QObject::connect(sender, signal, slot));
}

}  // namespace

Window& TheWindow() {
    if (!g_window) {
        std::fputs("marevisk: no window\n", stderr);
        std::abort();
    }
    return *g_window;
}

bool HasWindow() {
    return g_window != nullptr;
}

void Window::Missing(const std::string& name) {
    FailFatally(("the window has no control " + name + " of that kind").c_str());
}

void UseGuiFontInEveryWidget() {
    QApplication::setFont(QGuiApplication::font());
}

void PrepareWindowPictures(const WindowDefinition& definition) {
    for (const ControlDef& def : definition.controls)
        if (def.kind == ControlKind::Canvas && def.style == ControlStyle::PreviewCanvas)
            LoadPreviewPhotoAhead(def.width - CanvasFrame(def), def.height - CanvasFrame(def),
                                  ButtonFace());
}

Window::Window(const WindowDefinition& definition, std::span<const Binding> bindings,
               Showing showing, Placement placement)
    : top_(std::make_unique<TopLevel>(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)),
      created_(definition.created),
      placement_(std::move(placement)) {
    g_window = this;
    context_ = definition.translation_context;
    QString caption = Translated(context_, definition.caption);
    if (definition.caption_argument) caption = caption.arg(Text(definition.caption_argument));
    top_->setWindowTitle(caption);
    top_->resize(FitScreen(QSize(definition.client_width, definition.client_height)));
    top_->setMinimumSize(kLeastClientSize);
    top_->setWindowIcon(QIcon(Text(definition.icon)));
    if (showing == Showing::kFirst) showPlaced();
    std::vector<QWidget*> tab_chain;
    for (const ControlDef& def : definition.controls) {
        build(def);
        if (def.tab) tab_chain.push_back(qobject_cast<QWidget*>(find(def.name)));
    }
    for (std::size_t i = 1; i < tab_chain.size(); ++i)
        QWidget::setTabOrder(tab_chain[i - 1], tab_chain[i]);
    for (const Binding& b : bindings) bind(b);
}

Window::~Window() {
    top_.reset();
    if (g_window == this) g_window = nullptr;
}

QObject* Window::find(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void Window::build(const ControlDef& def) {
    QWidget* parent = def.parent ? qobject_cast<QWidget*>(find(def.parent)) : top_.get();
    if (!parent) Missing(def.parent);
    QObject* object = nullptr;
    QWidget* widget = nullptr;
    const QString text = Translated(context_, def.text);
    switch (def.kind) {
        case ControlKind::GroupBox:
            widget = new QGroupBox(text, parent);
            break;
        case ControlKind::Canvas: {
            const bool text_canvas = def.style == ControlStyle::TextCanvas;
            const int frame = CanvasFrame(def);
            auto* canvas = new Canvas(parent, def.width - frame, def.height - frame, text_canvas,
                                      text_canvas ? 0xffffffffu : ButtonFace());
            if (text_canvas) canvas->setTextFont(FormFont("微软雅黑", 21, 700));
            widget = canvas;
            break;
        }
        case ControlKind::TransparentLabel: {
            auto* label = new TransparentLabel(parent, text, def.style == ControlStyle::RowCaption);
            if (def.style == ControlStyle::TitleLabel)
                label->setLabelFont(FormFont("Comic Sans MS", 16, 700));
            widget = label;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(text, parent);
            button->setAutoDefault(false);
            if (def.style == ControlStyle::PictureButton)
                button->setFont(FormFont("宋体", 12, 400));
            widget = button;
            break;
        }
        case ControlKind::SuperButton:
            widget = new SuperButton(parent, text);
            break;
        case ControlKind::ColourPicker:
            widget = new ColourPicker(parent);
            break;
        case ControlKind::EditBox: {
            auto* edit = new EditBox(parent, def.style == ControlStyle::TitleEdit ? 60 : 0);
            if (def.style == ControlStyle::TitleEdit || def.style == ControlStyle::TitleEditFree)
                edit->setFont(FormFont("宋体", 14, 700));
            widget = edit;
            break;
        }
        case ControlKind::Timer:
            object = new Timer(parent);
            break;
        case ControlKind::FileDialog: {
            auto* dialog = new FileDialogControl(parent);
            if (def.style == ControlStyle::PictureDialog) {
                dialog->filter =
                    QCoreApplication::translate("FileDialogControl", "图片文件(*.jpg)|*.jpg");
                dialog->defaultExtension = QStringLiteral(".jpg");
            }
            object = dialog;
            break;
        }
    }
    if (widget) {
        widget->setGeometry(def.left, def.top, def.width, def.height);
        widget->setFocusPolicy(def.tab ? Qt::StrongFocus : Qt::NoFocus);
        if (!def.visible)
            widget->setHidden(true);
        else if (parent->isVisible())
            widget->show();  // a parent already shown shows no child by itself
        object = widget;
    }
    object->setObjectName(Text(def.name));
    controls_[def.name] = object;
}

void Window::bind(const Binding& b) {
    QObject* control = find(b.control);
    if (!control) Missing(b.control);
    const Handler h = b.handler;
    auto plain = [h] { h({}); };
    auto mouse = [h](int x, int y, int keys) { h({x, y, keys}); };
    bool connected = false;
    switch (b.event) {
        case Event::Clicked:
            connected = Connect<QAbstractButton>(control, &QAbstractButton::clicked, plain);
            break;
        case Event::TextChanged:
            connected = Connect<EditBox>(control, &QLineEdit::textChanged, plain);
            break;
        case Event::ColourChosen:
            connected = Connect<ColourPicker>(control, &ColourPicker::colourChosen, plain);
            break;
        case Event::LeftPressed:
            connected = Connect<TransparentLabel>(control, &TransparentLabel::leftPressed, plain);
            break;
        case Event::LeftReleased:
            connected = Connect<TransparentLabel>(control, &TransparentLabel::leftReleased, plain);
            break;
        case Event::Tick:
            connected = Connect<Timer>(control, &Timer::tick, plain);
            break;
        case Event::RightPressed:
            connected = Connect<Canvas>(control, &Canvas::rightPressed, mouse);
            break;
        case Event::RightReleased:
            connected = Connect<Canvas>(control, &Canvas::rightReleased, mouse);
            break;
        case Event::PointerMoved:
            connected = Connect<Canvas>(control, &Canvas::pointerMoved, mouse);
            break;
    }
    // A table that binds an event to a control that cannot raise it is a fault of the program:
    // stop while the window is being built rather than leave the control dead.
    if (!connected) {
        const std::string what = std::string("the control ") + b.control +
                                 " cannot raise the event " + EventName(b.event) +
                                 " it is bound to";
        FailFatally(what.c_str());
    }
}

void Window::showPlaced() {
    QWidget* w = top_.get();
    if (placed_) return w->show();
    placed_ = true;
    if (placement_ && placement_(w)) return w->show();
    w->show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect frame = w->frameGeometry();
    // The frame the desktop adds is known once shown: the whole window within the free area.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize over(std::max(0, frame.width() - room.width()),
                     std::max(0, frame.height() - room.height()));
    if (over.width() > 0 || over.height() > 0) {
        w->resize(w->size() - over);
        frame = w->frameGeometry();
    }
    w->move(screen.x() + (screen.width() - frame.width()) / 2,
            screen.y() + (screen.height() - frame.height()) / 2);
}

void Window::setCloseGuard(std::function<bool()> may_close) {
    static_cast<TopLevel*>(top_.get())->may_close = std::move(may_close);
}

void Window::show() {
    showPlaced();
    top_->activateWindow();
    if (created_) created_();
}

}  // namespace marevisk
