// What a page is built with, owned by a test: today from a fixed clock, a
// holiday database (hand-made, or read from a fixture folder), its
// information line, the options and a help window with a private store. The
// page is built from Context(), as the main window builds it, with no
// application or main window around it.
#pragma once

#include "CHelpDlg.h"
#include "DialogTemplate.h"
#include "PageContext.h"
#include "RecordedMessage.h"

#include <Holiday.h>
#include <HolidayLoader.h>
#include <OwnHolidayStore.h>
#include <OwnHolidays.h>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <ZvStrings.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class PageWorld {
public:
    explicit PageWorld(std::optional<std::int64_t> now = std::nullopt)
        : today(TodayAt(now)), m_now(now), m_help([this] { return OpenStore(); }, nullptr) {}
    ~PageWorld() { m_help.Destroy(); }
    PageWorld(const PageWorld&) = delete;
    PageWorld& operator=(const PageWorld&) = delete;

    // Reads Prazdniki.xml from `folder` as the program does; false when it
    // could not. The loader's messages go to `messages`.
    bool LoadHolidays(const QString& folder, std::vector<RecordedMessage>& messages) {
        struct Recorder final : HolidayReporter {
            std::vector<RecordedMessage>& messages;
            explicit Recorder(std::vector<RecordedMessage>& m) : messages(m) {}
            void Warning(const QString& text, const QString& caption) override {
                messages.push_back({nullptr, text, caption, QMessageBox::Warning});
            }
            void Error(const QString& text) override {
                messages.push_back({nullptr, text, LoadZvString(102), QMessageBox::Critical});
            }
        } reporter(messages);
        return LoadHolidayFile(FindHolidayFile(folder), holidays, databaseInfo, reporter) != 0;
    }
    // Adds a holiday of Slavic day `day` of month `month` (1..9).
    const CHoliday* Add(int month, int day, const QString& name, const QString& description = {},
                        int favorite = 0) {
        auto h = std::make_unique<CHoliday>();
        h->m_nMonth = month;
        h->m_nDay = day;
        h->m_strName = name;
        h->m_strDescription = description;
        h->m_nFavorite = favorite;
        const CHoliday* raw = h.get();
        holidays.Append(std::move(h));
        return raw;
    }
    // The clock reads `now` from here on, and today follows it.
    void SetNow(std::optional<std::int64_t> now) {
        m_now = now;
        today = TodayAt(now);
    }

    // Builds the page in `host`, a window of its own the size of the main
    // window's page, and shows it.
    template <class Page> Page* BuildIn(QWidget& host) {
        host.setMinimumSize(DluSize(482, 283));
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new Page(Context(), &host);
        layout->addWidget(page);
        host.show();
        return page;
    }

    PageContext Context() {
        return PageContext{today,   &holidays,  databaseInfo, settings, [this] { return m_now; },
                           &m_help, m_own.get()};
    }
    // The user's own holidays, kept in OwnFile(); pages built after the first
    // call show them. The file is read at that call.
    OwnHolidays& Own() {
        if (!m_own) {
            m_own = std::make_unique<OwnHolidays>(&holidays, OwnFile(), today.gregorian.year);
            m_own->Load();
        }
        return *m_own;
    }
    QString OwnFile() const { return m_dir.filePath(QStringLiteral("MoiPrazdniki.xml")); }
    // Writes OwnFile() with `count` own holidays, before Own() reads it: half
    // Slavic days, half Gregorian dates, spread over the year; every fifth
    // description speaks of a fir tree («Ёлка»), the others of pies.
    void WriteOwnHolidays(int count) {
        OwnHolidayFile file;
        for (int i = 0; i < count; ++i) {
            auto h = std::make_unique<COwnHoliday>();
            const bool slavic = i % 2 == 0;
            h->m_kind = slavic ? OwnHolidayKind::Slavic : OwnHolidayKind::Gregorian;
            h->m_nDateMonth = slavic ? 1 + (i / 2) % 9 : 1 + (i / 2) % 12;
            h->m_nDateDay = 1 + (i * 7) % (slavic ? 41 : 28);
            h->m_strName = QStringLiteral("Свой праздник %1").arg(i);
            h->m_strDescription =
                i % 5 ? QStringLiteral("Пироги у бабушки.") : QStringLiteral("Ёлка у дедушки.");
            h->m_nFavorite = i % 11 == 0 ? 1 : 0;
            h->m_strId = QStringLiteral("own-%1").arg(i);
            file.holidays.push_back(std::move(h));
        }
        QFile out(OwnFile());
        if (out.open(QIODevice::WriteOnly)) {
            out.write(SerializeOwnHolidays(file));
        }
    }
    CHelpDlg& Help() { return m_help; }
    std::unique_ptr<QSettings> OpenStore() const {
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("zorevik.ini")),
                                           QSettings::IniFormat);
    }

    Today today;
    HolidayDatabase holidays;
    QString databaseInfo;
    AppSettings settings;

private:
    QTemporaryDir m_dir;
    std::optional<std::int64_t> m_now;
    CHelpDlg m_help;
    std::unique_ptr<OwnHolidays> m_own;
};
