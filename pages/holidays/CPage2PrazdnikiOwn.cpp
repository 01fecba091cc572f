// The holidays page's group of the user's own holidays.
#include "CPage2Prazdniki.h"

#include "COwnHolidayDlg.h"
#include "ZvStrings.h"

#include <DialogTemplate.h>
#include <OwnHolidays.h>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <Vocabulary.h>
#include <ZvHooks.h>

namespace {
constexpr int kGroupId = 1070;
constexpr int kGroupTextId = 1072;
constexpr int kAddId = 1012;
constexpr int kDeleteId = 1013;
constexpr int kShowHiddenId = 1073;
constexpr int kTransferId = 1074;
const QString kFileFilter = QStringLiteral("Собственные праздники Зоревика (*.xml)");

// A button as wide as its text needs, never narrower than the template makes it.
void FitWidth(QWidget* w) {
    if (w && w->sizeHint().width() > w->width()) {
        w->resize(w->sizeHint().width(), w->height());
    }
}
} // namespace

const HolidayBook& CPage2Prazdniki::Book() const {
    return m_ctx.own ? m_ctx.own->Book() : m_shippedOnly;
}

void CPage2Prazdniki::SetUpOwnGroup() {
    m_pAddButton = FindControl<QPushButton>(this, kAddId);
    m_pDeleteButton = FindControl<QPushButton>(this, kDeleteId);
    m_pTransferButton = FindControl<QPushButton>(this, kTransferId);
    m_pShowHidden = FindControl<QCheckBox>(this, kShowHiddenId);
    auto* group = FindControl<QGroupBox>(this, kGroupId);
    if (auto* text = FindControl<QLabel>(this, kGroupTextId)) {
        text->setTextFormat(Qt::PlainText);
    }
    // The three buttons share the group's width; a wider face than the
    // dialog font takes what it needs, and the row stays inside the group.
    const std::array<QPushButton*, 3> row{m_pAddButton, m_pDeleteButton, m_pTransferButton};
    if (group && m_pAddButton && m_pDeleteButton && m_pTransferButton) {
        const int gap = DluRect(0, 0, 4, 0).width();
        const QRect inside = group->geometry().adjusted(gap + 2, 0, -gap - 2, 0);
        int need = 0;
        for (QPushButton* b : row) {
            need += qMax(b->width(), b->sizeHint().width());
        }
        const int spare = qMax(0, inside.width() - need - 2 * gap) / 3;
        int x = inside.left();
        for (QPushButton* b : row) {
            b->setGeometry(x, b->y(), qMax(b->width(), b->sizeHint().width()) + spare, b->height());
            x = b->geometry().right() + 1 + gap;
        }
    }
    FitWidth(m_pShowHidden);
    const bool editable = m_ctx.own != nullptr;
    if (m_pAddButton) {
        m_pAddButton->setToolTip(
            QStringLiteral("Добавить свой праздник: славянский день или григорианскую дату"));
        m_pAddButton->setEnabled(editable);
        connect(m_pAddButton, &QPushButton::clicked, this, &CPage2Prazdniki::OnAddHoliday);
    }
    if (m_pDeleteButton) {
        connect(m_pDeleteButton, &QPushButton::clicked, this, &CPage2Prazdniki::OnDeleteHoliday);
    }
    if (m_pShowHidden) {
        m_pShowHidden->setToolTip(QStringLiteral("Показать в списке и скрытые праздники, чтобы вернуть их"));
        m_pShowHidden->setEnabled(editable);
        connect(m_pShowHidden, &QCheckBox::toggled, this, [this](bool on) {
            m_showHidden = on;
            OnOwnHolidaysChanged();
        });
    }
    if (m_pTransferButton) {
        m_pTransferButton->setToolTip(QStringLiteral("Перенести собственные праздники на другой компьютер"));
        m_pTransferButton->setEnabled(editable);
        auto* menu = new QMenu(m_pTransferButton);
        menu->setObjectName(QStringLiteral("transferMenu"));
        menu->addAction(QStringLiteral("Сохранить свои праздники в файл…"), this,
                        &CPage2Prazdniki::ExportOwnHolidays);
        menu->addAction(QStringLiteral("Добавить праздники из файла…"), this,
                        &CPage2Prazdniki::ImportOwnHolidays);
        // Shown beside the button without a loop of its own, as a click
        // elsewhere closes it.
        connect(m_pTransferButton, &QPushButton::clicked, menu, [this, menu] {
            menu->popup(m_pTransferButton->mapToGlobal(QPoint(0, m_pTransferButton->height())));
        });
    }
    if (m_ctx.own) {
        connect(m_ctx.own, &OwnHolidays::Changed, this, &CPage2Prazdniki::OnOwnHolidaysChanged);
    }
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { EditRow(index.row()); });
    m_list->installEventFilter(this);
    UpdateOwnButtons();
}

void CPage2Prazdniki::UpdateOwnButtons() {
    // A change not yet in the file is marked on the group until it is.
    if (auto* group = FindControl<QGroupBox>(this, kGroupId)) {
        const bool unsaved = m_ctx.own && m_ctx.own->Unsaved();
        const QString title = unsaved ? QStringLiteral("Собственные праздники (изменения не сохранены)")
                                      : QStringLiteral("Собственные праздники");
        if (group->title() != title) {
            group->setTitle(title);
            group->setToolTip(unsaved
                                  ? QStringLiteral("Файл %1 не удалось записать; запись будет повторена при "
                                                   "следующем изменении и при выходе из программы.")
                                        .arg(QDir::toNativeSeparators(m_ctx.own->Path()))
                                  : QString());
        }
    }
    if (!m_pDeleteButton) {
        return;
    }
    const HolidayListRow* row = m_list->GetItemData(m_list->GetSelectedRow());
    const CHoliday* h = row && !row->m_bMonthHeader ? row->m_pHoliday : nullptr;
    const bool restore = h && !h->m_bOwn && Book().IsHidden(h);
    m_pDeleteButton->setText(restore ? QStringLiteral("Вернуть праздник")
                                     : QStringLiteral("Удалить праздник"));
    m_pDeleteButton->setEnabled(m_ctx.own && h);
    m_pDeleteButton->setToolTip(!h ? QString()
                                : h->m_bOwn ? QStringLiteral("Удалить этот собственный праздник")
                                : restore ? QStringLiteral("Снова показывать этот праздник")
                                          : QStringLiteral("Скрыть этот праздник программы"));
}

QString CPage2Prazdniki::OwnDateLine(const CHoliday& holiday) const {
    const auto& own = static_cast<const COwnHoliday&>(holiday);
    const int month = own.m_nDateMonth - 1;
    QString line;
    if (own.m_kind == OwnHolidayKind::Slavic && month >= 0 && month < int(kSlavicMonthNames.size())) {
        line = QStringLiteral("Собственный праздник: каждое Лето %1 %2")
                   .arg(own.m_nDateDay)
                   .arg(ZvText(kSlavicMonthNames[size_t(month)]));
    } else if (month >= 0 && month < int(kGregorianMonthNamesGenitive.size())) {
        line = QStringLiteral("Собственный праздник: каждый год %1 %2")
                   .arg(own.m_nDateDay)
                   .arg(ZvText(kGregorianMonthNamesGenitive[size_t(month)]));
        if (own.m_nDateMonth == 2 && own.m_nDateDay == 29) {
            line += QStringLiteral(" (в годы без него — 1 марта)");
        }
    }
    if (own.m_nFirstYear > 0) {
        const int years = OwnHolidayYears(own, m_ctx.today.slavic.year, m_ctx.today.gregorian.year);
        line += own.m_kind == OwnHolidayKind::Slavic ? QStringLiteral(", с %1 Лета").arg(own.m_nFirstYear)
                                                     : QStringLiteral(", с %1 года").arg(own.m_nFirstYear);
        if (years > 0) {
            line += QStringLiteral(" (в этом году — %1)").arg(YearsText(years));
        }
    }
    return line + QLatin1Char('.');
}

void CPage2Prazdniki::TellUnsaved(const QString& error) {
    if (error.isEmpty() || !m_ctx.own) {
        return;
    }
    ZvMessageBox(
        this,
        QStringLiteral("Изменение не записано в файл %1:\n%2\n\nОно остаётся в силе и будет записано "
                       "при следующем изменении или при выходе из программы.")
            .arg(QDir::toNativeSeparators(m_ctx.own->Path()), error),
        LoadZvString(102), QMessageBox::Warning);
}

void CPage2Prazdniki::OnAddHoliday() {
    if (!m_ctx.own) {
        return;
    }
    // A new holiday starts on the selected row's day, or on today.
    COwnHoliday fresh;
    fresh.m_nDateMonth = m_ctx.today.slavic.month + 1;
    fresh.m_nDateDay = m_ctx.today.slavic.day;
    if (const HolidayListRow* row = m_list->GetItemData(m_list->GetSelectedRow())) {
        if (row->m_bMonthHeader) {
            fresh.m_nDateMonth = row->m_nMonth + 1;
            fresh.m_nDateDay = 1;
        } else if (row->m_pHoliday && row->m_pHoliday->m_nMonth >= 1) {
            fresh.m_nDateMonth = row->m_pHoliday->m_nMonth;
            fresh.m_nDateDay = row->m_pHoliday->m_nDay;
        }
    }
    auto* dialog = new COwnHolidayDlg(fresh, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        auto added = std::make_unique<COwnHoliday>(dialog->Holiday());
        const CHoliday* shown = added.get();
        const QString error = m_ctx.own->Add(std::move(added));
        if (const int row = RowOfKey(RowKey{shown, -1}); row >= 0) {
            SelectRow(row);
        }
        TellUnsaved(error);
    });
    dialog->open();
}

bool CPage2Prazdniki::EditRow(int index) {
    const HolidayListRow* row = m_list->GetItemData(index);
    if (!m_ctx.own || !row || row->m_bMonthHeader || !row->m_pHoliday || !row->m_pHoliday->m_bOwn) {
        return false;
    }
    const auto* own = static_cast<const COwnHoliday*>(row->m_pHoliday);
    auto* dialog = new COwnHolidayDlg(*own, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QString id = own->m_strId;
    connect(dialog, &QDialog::accepted, this, [this, dialog, id] {
        COwnHoliday edited = dialog->Holiday();
        edited.m_strId = id;
        const QString error = m_ctx.own->Replace(edited);
        if (const int row = RowOfKey(RowKey{Book().FindOwn(id), -1}); row >= 0) {
            SelectRow(row);
        }
        TellUnsaved(error);
    });
    dialog->open();
    return true;
}

void CPage2Prazdniki::OnDeleteHoliday() {
    const HolidayListRow* row = m_list->GetItemData(m_list->GetSelectedRow());
    if (!m_ctx.own || !row || row->m_bMonthHeader || !row->m_pHoliday) {
        return;
    }
    const CHoliday* h = row->m_pHoliday;
    const QString name = h->m_strName;
    if (!h->m_bOwn && Book().IsHidden(h)) {
        TellUnsaved(m_ctx.own->SetHidden(h, false));
        return;
    }
    const QString question =
        h->m_bOwn
            ? QStringLiteral("Удалить собственный праздник «%1»?").arg(name)
            : QStringLiteral("Скрыть праздник «%1»?\n\nЭто праздник программы: он не удаляется, а перестаёт "
                             "показываться в календаре, в списке и в напоминаниях. Вернуть его можно, "
                             "отметив «Показать скрытые».")
                  .arg(name);
    if (ZvMessageBox(this, question, LoadZvString(102), QMessageBox::Question,
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    // The row below takes the selection.
    const int at = m_list->GetSelectedRow();
    const QString error = h->m_bOwn ? m_ctx.own->Remove(h) : m_ctx.own->SetHidden(h, true);
    if (RowOfKey(m_keptSelection) < 0) {
        SelectRow(qMin(at, m_list->GetItemCount() - 1));
    }
    TellUnsaved(error);
}

void CPage2Prazdniki::OnOwnHolidaysChanged() {
    if (!m_initialised) {
        return;
    }
    const RowKey kept = KeyOfRow(m_list->GetSelectedRow());
    const int scroll = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
    m_selectingForSearch = true;
    FillList(m_searchWords);
    m_selectingForSearch = false;
    const int row = RowOfKey(kept);
    if (row >= 0) {
        m_list->SetSelectedRow(row);
        m_list->verticalScrollBar()->setValue(scroll);
        m_keptSelection = kept;
    }
    OnItemChangedList(m_list->GetSelectedRow());
}

void CPage2Prazdniki::ExportOwnHolidays() {
    if (!m_ctx.own) {
        return;
    }
    const QString path =
        ZvGetSaveFileName(this, QStringLiteral("Сохранить собственные праздники"),
                          QDir::home().filePath(QStringLiteral("МоиПраздники.xml")), kFileFilter);
    if (path.isEmpty()) {
        return;
    }
    const QString error = m_ctx.own->Export(path);
    ZvMessageBox(
        this,
        error.isEmpty()
            ? QStringLiteral("Собственные праздники (%1) сохранены в файл «%2».\nНа другом компьютере "
                             "добавьте их оттуда: «Перенести…», «Добавить праздники из файла…».")
                  .arg(Book().OwnCount())
                  .arg(QDir::toNativeSeparators(path))
            : QStringLiteral("Не удалось записать файл «%1»:\n%2").arg(QDir::toNativeSeparators(path), error),
        LoadZvString(102), error.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
}

void CPage2Prazdniki::ImportOwnHolidays() {
    if (!m_ctx.own) {
        return;
    }
    const QString path = ZvGetOpenFileName(this, QStringLiteral("Добавить собственные праздники из файла"),
                                           QDir::homePath(), kFileFilter);
    if (path.isEmpty()) {
        return;
    }
    int added = 0;
    const QString error = m_ctx.own->Import(path, added);
    if (!error.isEmpty() && added == 0) {
        ZvMessageBox(this, error, LoadZvString(102), QMessageBox::Warning);
        return;
    }
    ZvMessageBox(this,
                 added == 0 ? QStringLiteral("Новых праздников в файле нет: все они уже есть в списке.")
                            : QStringLiteral("Добавлено праздников: %1.").arg(added),
                 LoadZvString(102), QMessageBox::Information);
    TellUnsaved(error);
}
