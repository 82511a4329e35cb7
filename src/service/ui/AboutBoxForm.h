#pragma once
#include <QDialog>

class QLabel;

// The modal "About" window: product, the build's version, distribution and credits.
class AboutBoxForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutBoxForm(QWidget* parent = nullptr);

    QString VersionText() const;
    void TesvalWwwLabelClick();
    void IxoWwwLabelClick();

private:
    QLabel* version_;
};
