#include "CMyListCtrl.h"

#include "ZvStrings.h"
#include <DialogTemplate.h>
#include <Holiday.h>
#include <QHeaderView>
#include <QPainter>
#include <Vocabulary.h>
#include <ZvFonts.h>

namespace {
const QColor kHeaderTextColour(0, 128, 0);
const QColor kFrameColour(49, 106, 197);
const QColor kHeaderBackground(255, 255, 255);
// A row is one pixel taller than its small icon.
constexpr int kRowPadding = 1;

QString MonthName(int month) {
    if (month < 0 || month >= int(kSlavicMonthNames.size())) {
        return {};
    }
    return ZvText(kSlavicMonthNames[size_t(month)]);
}
} // namespace

// ---- HolidayListModel ----

int HolidayListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HolidayListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant HolidayListModel::data(const QModelIndex& index, int role) const {
    const HolidayListRow* row = index.isValid() ? RowAt(index.row()) : nullptr;
    if (!row) {
        return {};
    }
    const CHoliday* h = row->m_bMonthHeader ? nullptr : row->m_pHoliday;
    switch (role) {
    case Qt::DisplayRole:
        if (row->m_bMonthHeader) {
            // Column 0 carries the month's name, as typing a letter finds it.
            return index.column() == 0 ? MonthName(row->m_nMonth) : QString();
        }
        if (!h) {
            return {};
        }
        return index.column() == 0 ? QString::number(h->m_nDay) : h->m_strName;
    case Qt::DecorationRole:
        if (h && index.column() == 0) {
            return m_images[size_t(ImageOf(*h))];
        }
        return {};
    case kImageRole:
        if (h) {
            return ImageOf(*h);
        }
        return {};
    case Qt::ForegroundRole:
        // A hidden holiday, listed while the hidden ones are shown, is greyed.
        if (h && row->m_bHidden) {
            return QColor(128, 128, 128);
        }
        return {};
    default:
        return {};
    }
}

int HolidayListModel::ImageOf(const CHoliday& h) {
    return h.m_bOwn ? 2 : h.m_nFavorite != 0 ? 1 : 0;
}

QVariant HolidayListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount) {
        return m_titles[size_t(section)];
    }
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void HolidayListModel::SetColumnTitle(int column, const QString& title) {
    if (column >= 0 && column < kColumnCount) {
        m_titles[size_t(column)] = title;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
}

void HolidayListModel::SetImageList(const std::array<QIcon, 3>& images) {
    m_images = images;
    if (!m_rows.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
    }
}

void HolidayListModel::SetRows(std::vector<HolidayListRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void HolidayListModel::RemoveAll() {
    SetRows({});
}

const HolidayListRow* HolidayListModel::RowAt(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

// ---- CMyListCtrl ----

CMyListCtrl::CMyListCtrl(QWidget* parent)
    : QTreeView(parent), m_model(this),
      m_fontMonth(ZvCellHeightFont(QStringLiteral("Verdana"), 13, QFont::Bold)) {
    setModel(&m_model);
    setItemDelegate(new HolidayRowDelegate(this));
    // A report view: flat rows, whole-row single selection, headers that do not sort.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setTextElideMode(Qt::ElideRight);
    // Rows move by pixels, so "150 pixels further down" means just that.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setSectionsClickable(false);
    header()->setSortIndicatorShown(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setHighlightSections(false);

    // A header row is one cell across the whole row; the spans are kept by
    // index, so they are set again whenever the rows are replaced.
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int r = 0; r < m_model.rowCount(); ++r) {
            const HolidayListRow* row = m_model.RowAt(r);
            if (row && row->m_bMonthHeader) {
                setFirstColumnSpanned(r, QModelIndex(), true);
            }
        }
    });
}

void CMyListCtrl::InsertColumn(int column, const QString& title, int width) {
    m_model.SetColumnTitle(column, title);
    header()->resizeSection(column, width);
}

void CMyListCtrl::SetImageList(const std::array<QIcon, 3>& images) {
    m_model.SetImageList(images);
}

void CMyListCtrl::SetRows(std::vector<HolidayListRow> rows) {
    m_model.SetRows(std::move(rows));
}

void CMyListCtrl::DeleteAllItems() {
    m_model.RemoveAll();
}

int CMyListCtrl::GetSelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CMyListCtrl::SetSelectedRow(int row) {
    if (row < 0 || row >= m_model.rowCount()) {
        return;
    }
    selectionModel()->setCurrentIndex(m_model.index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QRect CMyListCtrl::RowBounds(int row) const {
    const QRect cell = visualRect(m_model.index(row, 0));
    if (!cell.isValid()) {
        return {};
    }
    return QRect(header()->sectionViewportPosition(0), cell.top(), header()->length(), cell.height());
}

void CMyListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const HolidayListRow* row = m_model.RowAt(index.row());
    if (!row || !row->m_bMonthHeader) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    opt.rect = RowBounds(index.row());
    opt.state.setFlag(QStyle::State_Selected, selectionModel()->isRowSelected(index.row(), QModelIndex()));
    itemDelegate()->paint(painter, opt, m_model.index(index.row(), 0));
}

void CMyListCtrl::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    // The selection shows only while the list has the focus.
    viewport()->update();
}

void CMyListCtrl::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

// ---- HolidayRowDelegate ----

HolidayRowDelegate::HolidayRowDelegate(CMyListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

void HolidayRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    if (!m_list->hasFocus()) {
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
    const HolidayListRow* row = m_list->Model().RowAt(index.row());
    if (!row || !row->m_bMonthHeader) {
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    if (index.column() != 0) {
        return; // the spanned first cell covers the row
    }
    PaintMonthHeader(painter, m_list->RowBounds(index.row()), (opt.state & QStyle::State_Selected) != 0,
                     m_list->MonthFont(), row->m_nMonth);
}

QSize HolidayRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Every row is as tall as a holiday row with its icon, header rows included
    // (the rows share one height and a header row comes first).
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), m_list->iconSize().height() + kRowPadding));
    return size;
}

void HolidayRowDelegate::PaintMonthHeader(QPainter* painter, const QRect& bounds, bool selected,
                                          const QFont& font, int month) {
    painter->save();
    painter->fillRect(bounds, kHeaderBackground);
    if (selected) {
        painter->setPen(QPen(kFrameColour, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(bounds.adjusted(0, 0, -1, -1));
    }
    const QRect textRect = bounds.adjusted(5, 2, 0, 0);
    painter->setClipRect(textRect, Qt::IntersectClip);
    painter->setFont(font);
    painter->setPen(kHeaderTextColour);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, MonthName(month));
    painter->restore();
}
