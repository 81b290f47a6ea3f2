#include "ui/FolderTree.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <QAbstractItemModel>
#include <QCollator>
#include <QDir>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "core/Places.h"
#include "core/SystemPlaces.h"
#include "ui/Pictures.h"
#include "ui/ShortenedPath.h"

namespace {

#ifdef _WIN32
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

bool IsFolder(const std::string& path)
{
    return QFileInfo(ToQt(path)).isDir();
}

struct Folder {
    QString caption;
    std::string path;  // without a trailing separator, a root keeps it; empty for the computer
    Folder* parent = nullptr;
    int row = 0;
    bool read = false;
    std::vector<std::unique_ptr<Folder>> children;
};

}  // namespace

// The computer node and the folders below it, each folder's subfolders read on demand.
class FolderModel : public QAbstractItemModel {
public:
    FolderModel(const Places& places, QObject* parent)
        : QAbstractItemModel(parent), places_(places)
    {
        top_.children.push_back(std::make_unique<Folder>());
        computer_ = top_.children.front().get();
        computer_->caption = QStringLiteral("コンピュータ");
        computer_->parent = &top_;
        ReadDrives();
    }

    void Reread()
    {
        beginResetModel();
        computer_->children.clear();
        ReadDrives();
        endResetModel();
    }

    QModelIndex ComputerIndex() const { return createIndex(0, 0, computer_); }

    // The folder's index, reading the folders on the way and adding one that is missing.
    QModelIndex Find(const std::string& path)
    {
        if (path.empty())
            return ComputerIndex();
        const QString wanted = ToQt(path);
        // A folder inside the home folder or a Wine drive opens below that, not below "/".
        Folder* top = nullptr;
        for (const auto& drive : computer_->children) {
            if (Holds(*drive, wanted) && (!top || drive->path.size() > top->path.size()))
                top = drive.get();
        }
        if (!top)
            return {};
        Folder* folder = top;
        const QStringList names =
            wanted.mid(ToQt(top->path).size()).split(QDir::separator(), Qt::SkipEmptyParts);
        for (const QString& name : names) {
            folder = Child(*folder, name);
            if (!folder)
                return {};
        }
        return IndexOf(folder);
    }

    static const std::string& PathOf(const QModelIndex& index) { return FolderAt(index)->path; }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        const Folder* folder = parent.isValid() ? FolderAt(parent) : &top_;
        if (column != 0 || row < 0 || row >= static_cast<int>(folder->children.size()))
            return {};
        return createIndex(row, 0, folder->children[row].get());
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        const Folder* parent = child.isValid() ? FolderAt(child)->parent : nullptr;
        return parent && parent != &top_ ? IndexOf(parent) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.column() > 0)
            return 0;
        return static_cast<int>((parent.isValid() ? FolderAt(parent) : &top_)->children.size());
    }

    int columnCount(const QModelIndex&) const override { return 1; }

    // A folder that was not read yet may have subfolders; once read, it shows what it has.
    bool hasChildren(const QModelIndex& parent) const override
    {
        const Folder* folder = parent.isValid() ? FolderAt(parent) : &top_;
        return !folder->read || !folder->children.empty();
    }

    bool canFetchMore(const QModelIndex& parent) const override
    {
        return parent.isValid() && !FolderAt(parent)->read;
    }

    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid())
            Read(*FolderAt(parent));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Folder* folder = FolderAt(index);
        if (role == Qt::DisplayRole)
            return folder->caption;
        if (role == Qt::DecorationRole) {
            if (folder == computer_)
                return Icon(QAbstractFileIconProvider::Computer);
            return Icon(folder->parent == computer_ ? QAbstractFileIconProvider::Drive
                                                    : QAbstractFileIconProvider::Folder);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    static Folder* FolderAt(const QModelIndex& index) { return static_cast<Folder*>(index.internalPointer()); }

    QModelIndex IndexOf(const Folder* folder) const
    {
        return createIndex(folder->row, 0, const_cast<Folder*>(folder));
    }

    // Is the path the folder or inside it?
    static bool Holds(const Folder& folder, const QString& path)
    {
        const QString top = ToQt(folder.path);
        if (!path.startsWith(top, FileNameCase))
            return false;
        return path.size() == top.size() || top.endsWith(QDir::separator()) ||
               path.at(top.size()) == QDir::separator();
    }

    void AddDrive(const QString& caption, const std::string& path)
    {
        auto folder = std::make_unique<Folder>();
        folder->caption = caption;
        folder->path = path;
        folder->parent = computer_;
        folder->row = static_cast<int>(computer_->children.size());
        computer_->children.push_back(std::move(folder));
    }

    // The system's drives, then the places a user of Wine keeps sets in: home and the
    // prefix's drives.
    void ReadDrives()
    {
        for (const QFileInfo& drive : QDir::drives()) {
            const QString root = QDir::toNativeSeparators(drive.absoluteFilePath());
            AddDrive(root, root.toStdString());
        }
        for (const FolderRoot& root : UserFolderRoots(places_))
            AddDrive(ToQt(root.caption), root.path);
        computer_->read = true;
    }

    // Names sort as the program's Japanese users expect, numbers by their value, whatever
    // the system's locale (the C locale would compare bytes). The collation data is large:
    // it is loaded when the first folder is read, once for both trees.
    static bool Before(const QString& first, const QString& second)
    {
        static const QCollator collator = [] {
            QCollator japanese(QLocale(QLocale::Japanese, QLocale::Japan));
            japanese.setCaseSensitivity(Qt::CaseInsensitive);
            japanese.setNumericMode(true);
            return japanese;
        }();
        return collator.compare(first, second) < 0;
    }

    std::unique_ptr<Folder> MakeChild(Folder& parent, const QString& name) const
    {
        auto child = std::make_unique<Folder>();
        child->caption = name;
        child->path = WithSlash(parent.path) + name.toStdString();
        child->parent = &parent;
        return child;
    }

    void Read(Folder& folder)
    {
        QStringList names = QDir(ToQt(folder.path)).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        std::sort(names.begin(), names.end(), Before);
        folder.read = true;
        if (names.isEmpty())
            return;
        beginInsertRows(IndexOf(&folder), 0, static_cast<int>(names.size()) - 1);
        for (const QString& name : names) {
            folder.children.push_back(MakeChild(folder, name));
            folder.children.back()->row = static_cast<int>(folder.children.size()) - 1;
        }
        endInsertRows();
    }

    // The named subfolder; one made since the folder was read is added in its place.
    Folder* Child(Folder& folder, const QString& name)
    {
        if (!folder.read)
            Read(folder);
        for (const auto& child : folder.children)
            if (child->caption.compare(name, FileNameCase) == 0)
                return child.get();
        if (!IsFolder(WithSlash(folder.path) + name.toStdString()))
            return nullptr;

        const auto place = std::find_if(folder.children.begin(), folder.children.end(),
                                        [&](const auto& child) { return Before(name, child->caption); });
        const int row = static_cast<int>(place - folder.children.begin());
        beginInsertRows(IndexOf(&folder), row, row);
        Folder* added = folder.children.insert(place, MakeChild(folder, name))->get();
        for (int i = row; i < static_cast<int>(folder.children.size()); ++i)
            folder.children[i]->row = i;
        endInsertRows();
        return added;
    }

    // The computer and its drives are the program's own pictures; a folder is the desktop's.
    // A lookup of the desktop's searches every icon theme folder on disk, and views ask for
    // icons again and again, so each is looked up once for all trees, and let go with the
    // application.
    static QIcon Icon(QAbstractFileIconProvider::IconType type)
    {
        static std::map<QAbstractFileIconProvider::IconType, QIcon> found;
        const auto known = found.find(type);
        if (known != found.end())
            return known->second;
        if (found.empty())
            qAddPostRoutine([] { found.clear(); });
        QIcon icon;
        switch (type) {
        case QAbstractFileIconProvider::Computer: icon = Pictures::Named("computer"); break;
        case QAbstractFileIconProvider::Drive: icon = Pictures::Named("drive"); break;
        default: icon = QFileIconProvider().icon(type); break;
        }
        return found.emplace(type, icon).first->second;
    }

    const Places& places_;
    Folder top_;  // the invisible root above the computer node
    Folder* computer_;
};

FolderTree::FolderTree(const Places& places, QWidget* parent)
    : QTreeView(parent), model_(new FolderModel(places, this))
{
    setModel(model_);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    setIndentation(19);
    setRootIsDecorated(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setContextMenuPolicy(Qt::PreventContextMenu);
    expand(model_->ComputerIndex());
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FolderTree::SelectionChanged);
}

void FolderTree::showEvent(QShowEvent* event)
{
    // Long names scroll sideways instead of being cut. Sizing the column to its contents
    // measures every row, icons included, even while the tree is hidden, so it starts
    // when the tree is first shown, not while the program starts.
    if (header()->sectionResizeMode(0) != QHeaderView::ResizeToContents)
        header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QTreeView::showEvent(event);
}

void FolderTree::SelectionChanged()
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    emit Change(selected.isEmpty() ? std::string() : FolderModel::PathOf(selected.first()));
}

bool FolderTree::SelectFolder(const std::string& path)
{
    const QModelIndex folder = model_->Find(path);
    if (!folder.isValid())
        return false;
    for (QModelIndex above = folder.parent(); above.isValid(); above = above.parent())
        expand(above);
    selectionModel()->setCurrentIndex(folder, QItemSelectionModel::ClearAndSelect);
    // The tree has one wide column, so scrolling to the folder never moves sideways by itself.
    const int left = visualRect(folder).left();
    if (left + sizeHintForIndex(folder).width() > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - indentation());
    return true;
}

void FolderTree::Refresh()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    std::vector<std::string> open;
    const auto collectOpen = [&](const auto& self, const QModelIndex& parent) -> void {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex child = model_->index(row, 0, parent);
            if (isExpanded(child))
                open.push_back(FolderModel::PathOf(child));
            self(self, child);
        }
    };
    collectOpen(collectOpen, QModelIndex());
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    const bool hadSelection = !selected.isEmpty();
    const std::string selectedPath = hadSelection ? FolderModel::PathOf(selected.first()) : std::string();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();

    model_->Reread();
    for (const std::string& path : open) {
        const QModelIndex folder = model_->Find(path);
        if (folder.isValid())
            expand(folder);
    }
    if (hadSelection && !SelectFolder(selectedPath))
        emit Change(std::string());
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);

    QGuiApplication::restoreOverrideCursor();
}

FolderChooser::FolderChooser(const QString& caption, const Places& places, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(292, 393);

    refreshHint_ = new QLabel(QStringLiteral("最新の情報に更新するにはF5キーを押して下さい。"), this);
    folderCaption_ = new QLabel(QStringLiteral("ｶﾚﾝﾄﾌｫﾙﾀﾞ："), this);
    chosenFolderLabel_ = new QLabel(this);
    chosenFolderLabel_->setTextFormat(Qt::PlainText);
    tree_ = new FolderTree(places, this);
    refreshHint_->setObjectName(QStringLiteral("Label3"));
    folderCaption_->setObjectName(QStringLiteral("Label1"));
    chosenFolderLabel_->setObjectName(QStringLiteral("Label2"));
    tree_->setObjectName(QStringLiteral("FTVEx1"));
    tree_->setAccessibleName(QStringLiteral("フォルダ"));

    const int lineHeight = std::max(12, fontMetrics().height());
    refreshHint_->move(16, 8);
    refreshHint_->adjustSize();
    folderCaption_->move(8, 29);
    folderCaption_->adjustSize();
    chosenFolderLabel_->setGeometry(75, 29, 214, lineHeight);
    tree_->setGeometry(6, 48, 280, 300);

    connect(tree_, &FolderTree::Change, this, &FolderChooser::FolderChanged);
    move(screen()->availableGeometry().center() - rect().center());
}

QPushButton* FolderChooser::AddButton(const char* objectName, const QString& text, int left)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(left, 360, 75, 25);
    button->setAutoDefault(false);
    return button;
}

void FolderChooser::FolderChanged(const std::string& folder)
{
    ChosenFolder = folder;
    chosenFolderLabel_->setText(
        ShortenedPath(ToQt(ChosenFolder), chosenFolderLabel_->fontMetrics(), chosenFolderLabel_->width()));
    ok_->setEnabled(Acceptable());
}

void FolderChooser::Refresh()
{
    const std::string remembered = ChosenFolder;
    tree_->Refresh();
    if (IsFolder(remembered))
        tree_->SelectFolder(remembered);
    tree_->setFocus();
}

// Neither the tree nor the buttons take F5, so every F5 reaches the dialog. No button is a
// default one: Enter presses the focused button and nothing else. Esc cancels, as QDialog has it.
void FolderChooser::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5)
        Refresh();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
