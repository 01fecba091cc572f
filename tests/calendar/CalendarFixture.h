// A started application with a fixed clock, a private settings file, the
// fixture holiday file and a recording message box, plus a paint device that
// records the texts and pictures the page's painters draw.
#pragma once

#include "CPage1Kalendar.h"
#include "CZvApp.h"
#include "CZvDlg.h"
#include "Kit.h"
#include "RecordingSeams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

inline std::int64_t LocalNoon(int day, int month, int year) {
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toSecsSinceEpoch();
}

class CalendarRun {
public:
    explicit CalendarRun(std::int64_t now = LocalNoon(20, 12, 2026)) {
        app = std::make_unique<CZvApp>(RecordingSeams(messages, now,
                                                      m_dir.filePath(QStringLiteral("settings.ini")),
                                                      QStringLiteral(ZOREVIK_CALENDAR_FIXTURES)));
        app->Start();
        Window().show();
        (void)QTest::qWaitForWindowExposed(&Window());
        Window().SetActivePage(CZvDlg::kCalendar);
        page = qobject_cast<CPage1Kalendar*>(Window().PageWidget(CZvDlg::kCalendar));
    }
    ~CalendarRun() { app->CloseMainWindow(); }

    CZvDlg& Window() { return *app->MainWindow(); }
    AppSettings& Settings() { return app->m_settings; }

    // Every mark on: the favourite holidays, the fasts in their colours, the
    // days of the ancestors and the parental days; then applied.
    void ShowEveryMark() {
        AppSettings& s = Settings();
        s.MarkFavoriteHolidays = 1;
        s.ShowPosts = 1;
        s.UseColoredPosts = 1;
        s.ShowAncestorDays = 1;
        s.ShowParentDays = 1;
        ApplySettings();
    }
    // What the main window does after a confirmed options dialog.
    void ApplySettings() {
        const AppSettings& s = app->m_settings;
        page->RefreshMonthView();
        page->ArrangePostButtons(s.ShowPosts && s.UseColoredPosts,
                                 s.MarkFavoriteHolidays || s.ShowAncestorDays || s.ShowParentDays);
    }

    // Chooses a list entry as a user does: opens nothing, just keys through it.
    static void ChooseEntry(QComboBox* combo, int index) {
        combo->setFocus();
        while (combo->currentIndex() < index) {
            QTest::keyClick(combo, Qt::Key_Down);
        }
        while (combo->currentIndex() > index) {
            QTest::keyClick(combo, Qt::Key_Up);
        }
    }
    // Chooses an entry in one step, from the open list, as a mouse user does.
    static void PickFromList(QComboBox* combo, int index) {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        view->setCurrentIndex(view->model()->index(index, combo->modelColumn()));
        QTest::keyClick(view, Qt::Key_Return);
    }
    void ShowMonth(int monthIndex, int year) {
        // Steps that stop outside the range would be sent back to today, so
        // the last year, and the first year's autumn months, get their month first.
        const bool monthFirst =
            year == CPage1Kalendar::kLastYear || (year == CPage1Kalendar::kFirstYear && monthIndex <= 2);
        if (monthFirst) {
            ChooseEntry(page->MonthCombo(), monthIndex);
        }
        if (year != page->YearCombo()->currentText().toInt()) {
            ChooseEntry(page->YearCombo(), year - CPage1Kalendar::kFirstYear);
        }
        ChooseEntry(page->MonthCombo(), monthIndex);
    }

    QTemporaryDir m_dir;
    std::vector<RecordedMessage> messages;
    std::unique_ptr<CZvApp> app;
    CPage1Kalendar* page = nullptr;
};

// Records text runs and pictures instead of drawing them.
class RecordingEngine : public QPaintEngine {
public:
    struct Text {
        QPointF pos;
        QString text;
        QColor colour;
        QRectF box; // the run's advance from its ascent to its descent
    };
    struct Picture {
        QRectF target;
        QImage image;
    };

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen) {
            m_pen = state.pen().color();
        }
        if (state.state() & QPaintEngine::DirtyBrush) {
            m_brush = state.brush();
        }
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override {
        pictures.push_back({r, pm.toImage().convertToFormat(QImage::Format_ARGB32)});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts.push_back({p, item.text(), m_pen,
                         QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent())});
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            boxes.push_back({rects[i], m_brush.style() == Qt::NoBrush ? QColor() : m_brush.color()});
        }
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            boxes.push_back({rects[i].toRect(), m_brush.style() == Qt::NoBrush ? QColor() : m_brush.color()});
        }
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<std::pair<QRect, QColor>> boxes;

private:
    QColor m_pen;
    QBrush m_brush;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 800;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    mutable RecordingEngine m_engine;
};
