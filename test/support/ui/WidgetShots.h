#pragma once
// Offscreen screenshots of a window at the font sizes users pick, and a check
// that no caption is cut at them. A window's screenshot test calls
// ShootAtFontSizes and expects ClippedCaptions to find nothing.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace widget_shots {

// Labels and buttons whose text needs more room than they were given.
inline std::vector<std::string> ClippedCaptions(const QWidget& window) {
    std::vector<std::string> clipped;
    const auto check = [&](const QWidget* w, const QString& text) {
        if (!w->isVisible() || text.isEmpty()) return;
        const QSize need = w->sizeHint();
        if (w->width() < need.width() || w->height() < need.height())
            clipped.push_back((w->objectName().isEmpty() ? text : w->objectName()).toStdString() + " needs " +
                              std::to_string(need.width()) + "x" + std::to_string(need.height()) + ", has " +
                              std::to_string(w->width()) + "x" + std::to_string(w->height()));
    };
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!label->wordWrap() && label->pixmap().isNull()) check(label, label->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) check(button, button->text());
    return clipped;
}

struct Shot {
    int pointSize;
    QImage image;
    std::vector<std::string> clipped;
};

// Lays `window` out at each point size (its layouts decide the size, never
// less than `minimum`), saves "<name>-<size>pt.png" into the artifacts folder
// and reports what was cut. `prepare` runs after the font change, before the shot.
inline std::vector<Shot> ShootAtFontSizes(QWidget& window, const std::string& name, QSize minimum = {},
                                          std::vector<int> pointSizes = {9, 12},
                                          const std::function<void()>& prepare = {}) {
    std::vector<Shot> shots;
    const QFont original = QApplication::font();
    QDir().mkpath(TESVAL_TEST_ARTIFACTS_DIR);
    for (int size : pointSizes) {
        QFont font = original;
        font.setPointSize(size);
        QApplication::setFont(font);
        window.setFont(font);
        if (prepare) prepare();
        window.show();
        // Let the font change reach every layout before the size is taken.
        QApplication::processEvents();
        window.adjustSize();
        window.resize(window.size().expandedTo(minimum));
        QApplication::processEvents();
        Shot shot{size, window.grab().toImage(), ClippedCaptions(window)};
        shot.image.save(QString::fromStdString(std::string(TESVAL_TEST_ARTIFACTS_DIR) + "/" + name + "-" +
                                               std::to_string(size) + "pt.png"));
        shots.push_back(std::move(shot));
    }
    QApplication::setFont(original);
    window.setFont(original);
    return shots;
}

}  // namespace widget_shots
