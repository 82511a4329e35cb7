#include "exercise/frame/ui/RunWindowParts.h"

#include "base/ui/NamedWidgets.h"

#include <QCategoryAxis>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPen>
#include <cmath>

namespace run_window_parts {

QLabel* ReadingLabel(const char* name, const char* text, QWidget* parent) {
    QLabel* label = NamedLabel(name, text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 2.2);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGroupBox* Group(const char* name, const char* text, QWidget* content, QWidget* parent) {
    QGroupBox* box = NamedGroup(name, text, parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(content);
    return box;
}

QFrame* Lamp(QWidget* parent, const char* name, const char* colour, int width) {
    auto* lamp = new QFrame(parent);
    lamp->setObjectName(name);
    lamp->setMinimumSize(width, 41);
    lamp->setFrameShape(QFrame::Box);
    lamp->setStyleSheet(
        QString("QFrame#%1 { background-color: %2; border: 1px solid black; }").arg(name, colour));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setRetainSizeWhenHidden(true);
    lamp->setSizePolicy(policy);
    return lamp;
}

void SetTimeAxisRange(QCategoryAxis& axis, double minimum, double maximum,
                      const std::function<std::string(int value)>& labelOf) {
    for (const QString& label : axis.categoriesLabels()) axis.remove(label);
    axis.setStartValue(minimum);
    const int first = static_cast<int>(std::ceil(minimum / kPointsPerMinute)) * kPointsPerMinute;
    for (int value = first; value <= maximum; value += kPointsPerMinute)
        axis.append(QString::fromStdString(labelOf(value)), value);
    axis.setRange(minimum, maximum);
}

}  // namespace run_window_parts
