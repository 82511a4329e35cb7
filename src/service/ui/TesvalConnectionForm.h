#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The small borderless window shown while the tool talks to the ergometer on
// the GUI thread: a status text and a bar the caller advances step by step.
// Its owner deletes it on every path out of the work.
class TesvalConnectionForm : public QWidget {
    Q_OBJECT
public:
    TesvalConnectionForm(const QString& text, int maximum, int minimum, QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetRange(int maximum, int minimum);
    // One step further, never past the maximum, painted at once.
    void Step();
    // Shows the splash centred on the screen and paints it.
    void ShowNow();

    int Position() const;
    int Minimum() const;
    int Maximum() const;
    QString Text() const;

private:
    QLabel* mainLabel_;
    QProgressBar* progressBar_;
};

// The splash texts of the tool's string table.
inline constexpr const char* kSearchingText = "Searching for Tesval R30E/R60E ergometer...";  // 9100
inline constexpr const char* kReadingText = "Reading information from the ergometer...";     // 9101
