#pragma once
// The group dialog and the controller that runs it for one edit. The
// controller never stores anything: the tree stores the group when Edit
// returns true.
#include <QDialog>
#include <memory>

class CIxoGroup;
class QLineEdit;
class QPlainTextEdit;

class TEditGroupForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditGroupForm(QWidget* owner = nullptr);

    void ShowGroup(const CIxoGroup* group);
    bool StoreGroup(CIxoGroup* group) const;
    void Translate();

private:
    QLineEdit* nameEdit_ = nullptr;
    QPlainTextEdit* addInfoMemo_ = nullptr;
    QLineEdit* firstNameEdit_ = nullptr;
    QLineEdit* lastNameEdit_ = nullptr;
    QLineEdit* phoneEdit_ = nullptr;
    QLineEdit* emailEdit_ = nullptr;
};

class CIxoEditGroupCtrl {
public:
    CIxoEditGroupCtrl();
    ~CIxoEditGroupCtrl();

    // True when the user pressed OK and the dialog's texts were written into the group.
    bool Edit(CIxoGroup* group);
    TEditGroupForm& Form() { return *form_; }

private:
    std::unique_ptr<TEditGroupForm> form_;
};
