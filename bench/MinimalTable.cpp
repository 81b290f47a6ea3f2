/*
 * Shows one fixed Qt table until it is closed or killed, as the floor for the main window's
 * start-up time and memory.
 */
#include <QApplication>
#include <QTableWidget>

// A window of the main window's size with a 4 x 9 table of the same texts, and nothing else.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTableWidget table(9, 4);
    // The window bench waits for exactly this title, so both must change together.
    table.setWindowTitle(QStringLiteral("minimal table"));
    const QStringList headers = {QString(), QStringLiteral("プレーヤ名"), QStringLiteral("保存時刻"),
                                 QStringLiteral("コメント")};
    for (int col = 0; col < 4; ++col)
        table.setItem(0, col, new QTableWidgetItem(headers[col]));
    const QString digits = QStringLiteral("１２３４５６７８");
    for (int row = 1; row < 9; ++row) {
        // Row 0 holds the headings, so row 1 takes digits.at(0) and row 8 the last, digits.at(7).
        table.setItem(row, 0, new QTableWidgetItem(digits.at(row - 1)));
        table.setItem(row, 1, new QTableWidgetItem(QStringLiteral("Player %1").arg(row)));
        table.setItem(row, 2, new QTableWidgetItem(QStringLiteral("2026/12/15 06:00")));
        table.setItem(row, 3, new QTableWidgetItem(QStringLiteral("comment %1").arg(row)));
    }
    table.resize(523, 265);
    table.show();
    return app.exec();
}
