#include "CPage2Prazdniki.h"

#include "CHolidayExport.h"
#include "ZvStrings.h"
#include <DialogTemplate.h>
#include <Holiday.h>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <Vocabulary.h>
#include <ZvHooks.h>

namespace {
constexpr int kListId = 1028;
constexpr int kNameEditId = 1006;
constexpr int kDescriptionEditId = 1005;
constexpr int kInfoId = 1055;
constexpr int kSearchId = 1071;
constexpr int kOrdinaryIconId = 130;
constexpr int kFavoriteIconId = 134;
constexpr int kOwnIconId = 131;
// How far past the selected row the list scrolls, so the rows after it show too.
constexpr int kScrollPastSelection = 150;

// The edits break lines at "\n"; the database keeps CR LF.
QString ForEdit(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QIcon SmallIcon(int id) {
    const QIcon icon = ZvIcon(id);
    QIcon small;
    if (!icon.isNull()) {
        small.addPixmap(icon.pixmap(QSize(16, 16)));
    }
    return small;
}
} // namespace

CPage2Prazdniki::CPage2Prazdniki(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_shippedOnly(context.holidays) {
    DialogTemplate tmpl;
    LoadDialogTemplate(kTemplateId, tmpl);
    BuildDialog(this, tmpl, [this](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.id == kListId) {
            m_list = new CMyListCtrl(p);
            return m_list;
        }
        return nullptr;
    });
    if (!m_list) {
        // Without its template the page still works, as a bare list.
        m_list = new CMyListCtrl(this);
        m_list->setObjectName(ControlName(kListId));
        m_list->setGeometry(DluRect(6, 9, 197, 268));
    }
    m_pNameEdit = FindControl<QPlainTextEdit>(this, kNameEditId);
    m_pDescriptionEdit = FindControl<QPlainTextEdit>(this, kDescriptionEditId);
    m_pInfoLabel = FindControl<QLabel>(this, kInfoId);
    m_list->setAccessibleName(QStringLiteral("Праздники"));
    if (m_pNameEdit) {
        m_pNameEdit->setAccessibleName(QStringLiteral("Название праздника"));
    }
    if (m_pDescriptionEdit) {
        m_pDescriptionEdit->setAccessibleName(QStringLiteral("Описание праздника"));
    }
    m_pSearch = FindControl<QLineEdit>(this, kSearchId);
    for (QPlainTextEdit* e : {m_pNameEdit, m_pDescriptionEdit}) {
        if (e) {
            // Multi-line edits wrap at their width; Tab leaves them.
            e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            e->setTabChangesFocus(true);
        }
    }
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The captions are sized for the Windows dialog font; a wider face
        // gets the room it needs to the right, where the page is empty.
        if (label != m_pInfoLabel && !label->wordWrap() && label->sizeHint().width() > label->width()) {
            label->resize(label->sizeHint().width(), label->height());
        }
    }
    // The export sits under the description, left of the information line.
    m_pExportButton = new QPushButton(QStringLiteral("&Экспорт…"), this);
    m_pExportButton->setObjectName(QStringLiteral("exportButton"));
    m_pExportButton->setToolTip(
        QStringLiteral("Сохранить праздники, ПОСТы и памятные дни в файл iCalendar (.ics)"));
    m_pExportButton->setGeometry(DluRect(212, 267, 50, 13));
    m_pExportButton->resize(qMax(m_pExportButton->width(), m_pExportButton->sizeHint().width()),
                            m_pExportButton->height());
    connect(m_pExportButton, &QPushButton::clicked, this,
            [this] { StartHolidayExport(&Book(), m_ctx.today.gregorian.year, this); });
    if (m_pInfoLabel) {
        // The line comes from the holiday file: never markup.
        m_pInfoLabel->setTextFormat(Qt::PlainText);
    }

    QItemSelectionModel* selection = m_list->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                if (!m_selectingForSearch && !selected.isEmpty()) {
                    m_keptSelection = KeyOfRow(selected.indexes().first().row());
                }
                // A row that loses its selection keeps its texts shown.
                if (!selected.isEmpty()) {
                    OnItemChangedList(selected.indexes().first().row());
                } else if (!deselected.isEmpty()) {
                    OnItemChangedList(deselected.indexes().first().row());
                }
            });
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                const QModelIndex& row = current.isValid() ? current : previous;
                if (row.isValid()) {
                    OnItemChangedList(row.row());
                }
            });
    SetUpSearch();
    SetUpOwnGroup();
}

void CPage2Prazdniki::SetUpSearch() {
    if (!m_pSearch) {
        return;
    }
    m_pSearch->setPlaceholderText(QStringLiteral("Поиск праздника"));
    m_pSearch->setAccessibleName(QStringLiteral("Поиск праздника"));
    m_pSearch->setClearButtonEnabled(true);
    // The field's clear button is a button of its own to a screen reader.
    for (QAbstractButton* clear : m_pSearch->findChildren<QAbstractButton*>()) {
        clear->setAccessibleName(QStringLiteral("Очистить поиск"));
    }
    m_pSearch->installEventFilter(this);
    connect(m_pSearch, &QLineEdit::textChanged, this, &CPage2Prazdniki::OnSearchChanged);
    // Ctrl+F works while the page is shown, wherever the focus is in the window.
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] {
        m_pSearch->setFocus(Qt::ShortcutFocusReason);
        m_pSearch->selectAll();
    });
}

bool CPage2Prazdniki::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        // Enter edits an own holiday; Delete deletes or hides the selected one.
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            EditRow(m_list->GetSelectedRow())) {
            return true;
        }
        if (plain && key->key() == Qt::Key_Delete && m_pDeleteButton && m_pDeleteButton->isEnabled()) {
            OnDeleteHoliday();
            return true;
        }
    }
    if (watched == m_pSearch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc in the search field is the field's own: it clears the search,
        // and never closes the window, not even with nothing to clear.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_pSearch->clear();
            return true;
        }
        // Down or Enter goes on to the found rows.
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier && m_list->GetItemCount() > 0) {
            m_list->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CPage2Prazdniki::RowKey CPage2Prazdniki::KeyOfRow(int row) const {
    RowKey key;
    if (const HolidayListRow* r = m_list->GetItemData(row)) {
        if (r->m_bMonthHeader) {
            key.month = r->m_nMonth;
        } else {
            key.holiday = r->m_pHoliday;
        }
    }
    return key;
}

int CPage2Prazdniki::RowOfKey(const RowKey& key) const {
    if (!key.holiday && key.month < 0) {
        return -1;
    }
    for (int r = 0; r < m_list->GetItemCount(); ++r) {
        const HolidayListRow* row = m_list->GetItemData(r);
        if (row && (key.holiday ? row->m_pHoliday == key.holiday
                                : row->m_bMonthHeader && row->m_nMonth == key.month)) {
            return r;
        }
    }
    return -1;
}

void CPage2Prazdniki::OnSearchChanged(const QString& text) {
    const QStringList words = HolidaySearchWords(text);
    if (words == m_searchWords || !m_initialised) {
        return;
    }
    if (m_searchWords.isEmpty()) {
        m_keptSelection = KeyOfRow(m_list->GetSelectedRow());
    }
    m_searchWords = words;
    m_selectingForSearch = true;
    FillList(words);
    int row = RowOfKey(m_keptSelection);
    if (words.isEmpty()) {
        // The whole list again, with the kept row selected and brought into view.
        if (row >= 0) {
            SelectRow(row);
        } else {
            SelectToday();
        }
    } else {
        // Among the found rows: the kept one if it is there, else the first holiday.
        for (int r = 0; row < 0 && r < m_list->GetItemCount(); ++r) {
            const HolidayListRow* found = m_list->GetItemData(r);
            if (found && !found->m_bMonthHeader) {
                row = r;
            }
        }
        if (row >= 0) {
            m_list->SetSelectedRow(row);
            m_list->scrollTo(m_list->Model().index(row, 0), QAbstractItemView::EnsureVisible);
        } else {
            OnItemChangedList(-1); // nothing found: nothing to describe
        }
    }
    m_selectingForSearch = false;
}

CPage2Prazdniki::~CPage2Prazdniki() {
    // The rows point into the database; drop them before anything else goes.
    m_list->DeleteAllItems();
}

void CPage2Prazdniki::showEvent(QShowEvent* event) {
    // The page initialises when first shown, once its list has its real size,
    // so the scrolling to today's row works on the list as the user sees it.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QWidget::showEvent(event);
}

void CPage2Prazdniki::OnInitDialog() {
    m_list->InsertColumn(0, QStringLiteral("Число"), 50);
    m_list->InsertColumn(1, QStringLiteral("Праздник"), 220);
    m_imageList = {SmallIcon(kOrdinaryIconId), SmallIcon(kFavoriteIconId), SmallIcon(kOwnIconId)};
    m_list->SetImageList(m_imageList);
    if (m_pInfoLabel) {
        m_pInfoLabel->setText(m_ctx.databaseInfo);
        FitInfoLine();
    }
    FillList();
    SelectToday();
    m_list->setFocus(Qt::OtherFocusReason);
}

void CPage2Prazdniki::FitInfoLine() {
    // The line is as long as the file makes it. A longer one than the static
    // takes grows leftwards over the free space under the description, so
    // the author is not cut off; it keeps its right edge.
    QRect place = m_pInfoLabel->geometry();
    const int need = m_pInfoLabel->fontMetrics().horizontalAdvance(m_pInfoLabel->text()) + 2;
    if (need <= place.width()) {
        return;
    }
    int left = place.left() - (need - place.width());
    if (m_pDescriptionEdit) {
        left = qMax(left, m_pDescriptionEdit->geometry().left());
    }
    if (m_pExportButton) {
        left = qMax(left, m_pExportButton->geometry().right() + 6);
    }
    place.setLeft(qMin(left, place.left()));
    m_pInfoLabel->setGeometry(place);
}

void CPage2Prazdniki::FillList() {
    FillList(QStringList());
}

void CPage2Prazdniki::FillList(const QStringList& words) {
    std::vector<HolidayListRow> rows;
    const HolidayBook& book = Book();
    const HolidayDatabase* db = m_ctx.holidays;
    rows.reserve(size_t(db ? db->GetSize() : 0) + size_t(book.OwnCount()) + kSlavicMonthNames.size());
    // Each month keeps file order (the days are not sorted); the own holidays
    // follow the shipped ones of their day.
    for (int m = 0; m < int(kSlavicMonthNames.size()); ++m) {
        const size_t header = rows.size();
        rows.push_back(HolidayListRow{1, nullptr, m});
        for (const CHoliday* h : book.MonthHolidays(m + 1, m_showHidden)) {
            if (words.isEmpty() || HolidayMatches(*h, words)) {
                rows.push_back(HolidayListRow{0, h, 0, book.IsHidden(h) ? 1 : 0});
            }
        }
        // While searching, a month with nothing found is left out.
        if (!words.isEmpty() && rows.size() == header + 1) {
            rows.pop_back();
        }
    }
    m_list->SetRows(std::move(rows));
}

void CPage2Prazdniki::SelectRow(int index) {
    if (index < 0 || index >= m_list->GetItemCount()) {
        return;
    }
    m_list->SetSelectedRow(index);
    const QModelIndex cell = m_list->Model().index(index, 0);
    m_list->scrollTo(cell, QAbstractItemView::EnsureVisible);
    // Then further down, so the rows after it show too: as far as the list
    // allows, and never so far that the row itself leaves the top edge (a row
    // brought in from above sits at that edge already).
    QScrollBar* bar = m_list->verticalScrollBar();
    const QRect rect = m_list->visualRect(cell);
    const int wanted = bar->value() + qBound(0, rect.top(), kScrollPastSelection);
    // The list scrolls by whole rows, as a report view does, so the first row
    // shown is never half under the column header; the row itself stays in
    // view (at the list's very end the last row keeps the bottom edge).
    const int rowHeight = rect.height();
    int value = rowHeight > 0 ? wanted - wanted % rowHeight : wanted;
    if (rect.bottom() + (bar->value() - value) >= m_list->viewport()->height()) {
        value = wanted;
    }
    bar->setValue(value);
}

void CPage2Prazdniki::SelectToday() {
    SelectDay(m_ctx.today.slavic.month, m_ctx.today.slavic.day);
}

void CPage2Prazdniki::SelectDay(int month0, int day) {
    m_list->SetSelectedRow(0);
    for (int r = 0; r < m_list->GetItemCount(); ++r) {
        const HolidayListRow* row = m_list->GetItemData(r);
        if (!row) {
            continue;
        }
        if (row->m_bMonthHeader) {
            if (row->m_nMonth == month0) {
                SelectRow(r);
            }
            continue;
        }
        const CHoliday* h = row->m_pHoliday;
        if (h && h->m_nMonth - 1 == month0 && h->m_nDay == day) {
            SelectRow(r);
            return;
        }
    }
}

void CPage2Prazdniki::OnItemChangedList(int index) {
    QString name;
    QString description;
    if (const HolidayListRow* row = m_list->GetItemData(index)) {
        if (row->m_bMonthHeader) {
            if (row->m_nMonth >= 0 && row->m_nMonth < int(kSlavicMonthNames.size())) {
                name = QStringLiteral("%1: %2").arg(ZvText(kSlavicMonthNames[size_t(row->m_nMonth)]),
                                                    ZvText(kSlavicMonthMeanings[size_t(row->m_nMonth)]));
            }
        } else if (const CHoliday* h = row->m_pHoliday) {
            name = h->m_strName;
            description =
                h->m_strDescription.isEmpty() ? QStringLiteral("<Отсутствует>") : h->m_strDescription;
            if (h->m_bOwn) {
                description = OwnDateLine(*h) + QStringLiteral("\n\n") + description;
            } else if (row->m_bHidden) {
                description = QStringLiteral("Скрыт: в календаре не показывается.\n\n") + description;
            }
        }
    }
    UpdateOwnButtons();
    if (m_pNameEdit) {
        m_pNameEdit->setPlainText(ForEdit(name));
    }
    if (m_pDescriptionEdit) {
        m_pDescriptionEdit->setPlainText(ForEdit(description));
    }
}
