#pragma once

#include <optional>
#include <string>

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The new-folder dialog: asks for the name of a folder to make in the export chooser's
// chosen folder.
class NewFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewFolderDialog(QWidget* parent = nullptr);

    // Shows the dialog afresh, with an empty name, for a folder in parent. The name typed,
    // or nothing when the user cancelled.
    std::optional<std::string> AskName(const std::string& parent);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool RefusedKey(const QKeyEvent& key) const;
    void NameChanged(const QString& text);

    QLabel* parentCaption_;
    QLabel* parentFolder_;
    QLineEdit* nameEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
