// A conversion page built from its context with a fixed clock, the fixture
// holiday database and a recording message box; and the moves a user makes on it.
#pragma once

#include "CHelpDlg.h"
#include "CPage3Perevod.h"
#include "Kit.h"
#include "PageWorld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Seconds since 1970 of a local wall-clock time.
inline std::int64_t LocalTime(int day, int month, int year, int hour = 12, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch();
}

struct PageRun {
    QTemporaryDir dir;
    std::vector<RecordedMessage> messages;
    MessageRecorder recorder{messages};
    PageWorld world;
    std::unique_ptr<CPage3Perevod> page;

    explicit PageRun(std::optional<std::int64_t> now) : world(now) {
        EXPECT_TRUE(world.LoadHolidays(QStringLiteral(CONVERSION_FIXTURES_DIR), messages));
        page = std::make_unique<CPage3Perevod>(world.Context());
    }
    ~PageRun() { page.reset(); }

    CHelpDlg& Help() { return world.Help(); }
    QComboBox* Days() const { return FindControl<QComboBox>(page.get(), 1020); }
    QComboBox* Months() const { return FindControl<QComboBox>(page.get(), 1032); }
    QComboBox* Years() const { return FindControl<QComboBox>(page.get(), 1033); }
    QCheckBox* Evening() const { return FindControl<QCheckBox>(page.get(), 1025); }
    QString Field(int id) const {
        auto* e = FindControl<QLineEdit>(page.get(), id);
        return e ? e->text() : QStringLiteral("<no field %1>").arg(id);
    }
    QWidget* Control(int id) const { return FindControl(page.get(), id); }

    // Picks an item the way the keyboard does on a closed list: Home, then Down.
    static void Pick(QComboBox* list, const QString& text) {
        const int target = list->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        if (list->currentIndex() != 0 || target == 0) {
            QTest::keyClick(list, Qt::Key_Home);
        }
        for (int i = 0; i < target; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        ASSERT_EQ(list->currentIndex(), target);
    }
    void PickDate(int day, int month, int year) {
        Pick(Years(), QString::number(year));
        Pick(Months(), Months()->itemText(month - 1));
        Pick(Days(), QString::number(day));
    }
    void SetEvening(bool on) {
        if (Evening()->isChecked() != on) {
            QTest::mouseClick(Evening(), Qt::LeftButton, {}, QPoint(6, Evening()->height() / 2));
        }
        ASSERT_EQ(Evening()->isChecked(), on);
    }
    void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }
    void Compute() { Click(1034); }
    void ComputeDate(int day, int month, int year, bool evening) {
        PickDate(day, month, year);
        SetEvening(evening);
        Compute();
    }
};

// The texts of a drop-down list, and the numbers from..to as texts.
inline QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    return items;
}
inline QStringList Numbers(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i) {
        items << QString::number(i);
    }
    return items;
}

inline QString ArtifactPath(const QString& name) {
    QDir().mkpath(QStringLiteral(ZOREVIK_ARTIFACTS_DIR));
    return QStringLiteral(ZOREVIK_ARTIFACTS_DIR "/") + name;
}
