#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The new-folder dialog: asks for the name of a folder to make in the export chooser's
// chosen folder. The export chooser resets it before each showing.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QPushButton* Button1;  // "ＯＫ": makes the folder
    QPushButton* Button2;  // "ｷｬﾝｾﾙ"

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool Edit1KeyPress(const QKeyEvent& key) const;
    void Edit1Change(const QString& text);
};
