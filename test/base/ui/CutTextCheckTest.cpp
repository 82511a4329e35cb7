#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWidget>

#include "support/ui/WidgetShots.h"

namespace {

bool CutTextListMentions(const std::vector<std::string>& found, const std::string& text) {
    for (const std::string& line : found)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(CutTextCheck, ALineEditIsReportedOnlyWhenItsTextIsWiderThanTheField) {
    struct Case {
        const char* text;
        int extraPixels;  // beyond the text's own width
        bool cut;
    };
    for (const Case& c : {Case{"Very poor", 0, false}, Case{"Very poor", -4, true}, Case{"", -200, false},
                          Case{"Excellent", 40, false}}) {
        QWidget window;
        auto* edit = new QLineEdit(c.text, &window);
        edit->setObjectName("ClassEdit");
        // The field's width less the room it leaves its text is its frame.
        edit->setFixedWidth(300);
        const int frame = 300 - widget_shots::LineEditTextRoom(*edit);
        edit->setFixedWidth(frame + edit->fontMetrics().horizontalAdvance(c.text) + c.extraPixels);
        window.show();
        EXPECT_EQ(CutTextListMentions(widget_shots::ClippedCaptions(window), "ClassEdit"), c.cut)
            << c.text << " " << c.extraPixels;
    }
}

TEST(CutTextCheck, AChartAxisTitleTheChartShortensIsReported) {
    for (const QSize size : {QSize(900, 600), QSize(160, 120)}) {
        QWidget window;
        auto* chart = new QChart;
        auto* series = new QLineSeries;
        series->append(0, 0);
        series->append(100, 200);
        chart->addSeries(series);
        auto* x = new QValueAxis;
        x->setTitleText("Elapsed time of the test [min]");
        auto* y = new QValueAxis;
        y->setTitleText("Heart rate [beats per minute]");
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        auto* view = new QChartView(chart, &window);
        view->setObjectName("TestChart");
        (new QVBoxLayout(&window))->addWidget(view);
        window.resize(size);
        window.show();
        QApplication::processEvents();
        const bool small = size.width() < 200;
        EXPECT_EQ(CutTextListMentions(widget_shots::ClippedCaptions(window), "TestChart shortens"), small)
            << size.width();
    }
}

}  // namespace
