#include "base/ui/WindowSizing.h"

#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

constexpr double kDesignPointSize = 8;

QSize ScreenRoom(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

class FirstShowSizer : public QObject {
public:
    FirstShowSizer(QWidget& window, QSize designSize)
        : QObject(&window), window_(window), designSize_(designSize) {
        setObjectName("FirstShowSizer");
        window.installEventFilter(this);
    }
    void SetDesignSize(QSize size) { designSize_ = size; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            window_.resize(window_.size()
                               .expandedTo(NeededWindowSize(window_, designSize_))
                               .boundedTo(ScreenRoom(window_)));
        }
        return false;
    }

private:
    QWidget& window_;
    QSize designSize_;
};

}  // namespace

QSize NeededWindowSize(const QWidget& window, QSize designSize) {
    // The size asked for, not the one the font engine rounded to.
    const double points =
        window.font().pointSizeF() > 0 ? window.font().pointSizeF() : QFontInfo(window.font()).pointSizeF();
    const double scale = std::max(1.0, points / kDesignPointSize);
    QSize needed = (QSizeF(designSize) * scale).toSize().expandedTo(window.sizeHint());
    return needed.boundedTo(ScreenRoom(window));
}

void OpenAtNeededSize(QWidget& window, QSize designSize) {
    window.resize(designSize.boundedTo(ScreenRoom(window)));
    if (QObject* sizer = window.findChild<QObject*>("FirstShowSizer", Qt::FindDirectChildrenOnly))
        static_cast<FirstShowSizer*>(sizer)->SetDesignSize(designSize);
    else
        new FirstShowSizer(window, designSize);
}
