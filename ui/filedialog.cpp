#include "filedialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>
#include <array>

namespace {

// The columns of Qt's file system model.
enum Column
{
    NameColumn,
    SizeColumn,
    TypeColumn,
    DateColumn,
    ColumnCount
};

const QLocale& bulgarian()
{
    static const QLocale locale = [] {
        QLocale bg(QLocale::Bulgarian, QLocale::Bulgaria);
        bg.setNumberOptions(QLocale::OmitGroupSeparator);
        return bg;
    }();
    return locale;
}

// Bytes, then kilobytes and up by powers of 1024 with one decimal, in the
// Bulgarian units.
QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return bytes == 1 ? QStringLiteral("1 байт") : QStringLiteral("%1 байта").arg(bytes);
    static const std::array units{QStringLiteral("КБ"), QStringLiteral("МБ"), QStringLiteral("ГБ"),
                                  QStringLiteral("ТБ")};
    double amount = bytes / 1024.0;
    std::size_t unit = 0;
    for (; amount >= 1024 && unit + 1 < units.size(); ++unit)
        amount /= 1024;
    return bulgarian().toString(amount, 'f', 1) + u' ' + units[unit];
}

// The program's own files by what they hold, others by their suffix as
// Windows names them: the MIME database's names would follow the default
// locale, which is the system's.
QString typeText(const QFileInfo& file)
{
    const QString suffix = file.suffix().toLower();
    if (suffix == u"brelkot")
        return QStringLiteral("Проект на Брелкот");
    if (suffix == u"zma")
        return QStringLiteral("Измерен импеданс");
    return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл ") + suffix.toUpper();
}

QString dateText(const QDateTime& time)
{
    return bulgarian().toString(time, QLocale::ShortFormat);
}

// Qt's file system model writes sizes and dates in the system's locale, and
// files' types in the default one, English under C.UTF-8; the dialog's views
// show the model through this. A folder keeps the model's type, which
// FileDialogTexts translates.
class BulgarianDetails : public QIdentityProxyModel
{
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole) {
            const QFileInfo file =
                static_cast<const QFileSystemModel*>(sourceModel())->fileInfo(mapToSource(index));
            switch (index.column()) {
            case SizeColumn:
                if (file.isFile())
                    return sizeText(file.size());
                break;
            case TypeColumn:
                if (file.isFile())
                    return typeText(file);
                break;
            case DateColumn:
                if (file.lastModified().isValid())
                    return dateText(file.lastModified());
                break;
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The width a cell of `view` takes to show `text` whole, after an icon in
// the name column, as the view's style lays it out.
int cellWidth(const QTreeView& view, int column, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    if (column == NameColumn) {
        const int icon = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(icon, icon);
    }
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

class FileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

protected:
    // Laid out in its style and font but not yet on the screen: widened
    // before the dialog centres itself over its parent.
    void showEvent(QShowEvent* event) override
    {
        if (!event->spontaneous())
            fitColumns();
        QFileDialog::showEvent(event);
    }

private:
    void fitColumns();
};

// Qt sizes the columns for English samples such as "mp3Folder", narrower
// than the Bulgarian texts; each column here is made as wide as its header
// and an ordinary entry need, and the dialog widened where the places
// beside the views leave them too little room, scroll bar included.
void FileDialog::fitColumns()
{
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    // The longest name the program proposes, the widest sizes, the
    // program's types and a date of wide digits.
    const std::array<QStringList, ColumnCount> samples{
        QStringList{QStringLiteral("честотна-характеристика.svg")},
        QStringList{sizeText(1023), sizeText(qint64(1023.9 * (1 << 30)))},
        QStringList{typeText(QFileInfo(QStringLiteral("проект.brelkot"))),
                    typeText(QFileInfo(QStringLiteral("импеданс.zma")))},
        QStringList{dateText(QDateTime(QDate(2028, 12, 28), QTime(20, 58)))}};
    QHeaderView* header = view->header();
    for (int column = 0; column < ColumnCount; ++column) {
        int needed = std::max(header->sectionSize(column), header->sectionSizeHint(column));
        for (const QString& text : samples[column])
            needed = std::max(needed, cellWidth(*view, column, text));
        header->resizeSection(column, needed);
    }
    const QScrollBar* bar = view->verticalScrollBar();
    const int barRoom =
        bar->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const int missing = header->length() + barRoom - view->viewport()->width();
    if (missing <= 0)
        return;
    // All of the width to the views, none to the places beside them.
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    QList<int> sizes = splitter->sizes();
    sizes.last() += missing;
    resize(std::min(width() + missing, screen()->availableGeometry().width()), height());
    splitter->setSizes(sizes);
}

} // namespace

QFileDialog* createFileDialog(QWidget* parent, const QString& title)
{
    auto* dialog = new FileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setProxyModel(new BulgarianDetails);
    dialog->setViewMode(QFileDialog::Detail);
    return dialog;
}

QString FileDialogTexts::translate(const char* context, const char* sourceText, const char*,
                                   int) const
{
    struct Text
    {
        const char* context;
        const char* source;
        const char* bulgarian;
    };
    // The model's types of what is not a file; the catalogue has them only
    // in QFileDialog's context, where Qt 5 looked them up.
    static constexpr std::array texts{
        Text{"QAbstractFileIconProvider", "Folder", "Папка"},
        Text{"QAbstractFileIconProvider", "Drive", "Дял"},
        Text{"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
    };
    for (const Text& text : texts) {
        if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
            return QString::fromUtf8(text.bulgarian);
    }
    return {};
}
