#include "ZvFonts.h"
#include "ZvThreads.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QtEndian>
#include <cmath>
#include <future>
#include <memory>
#include <utility>

#ifdef ZV_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
bool g_installed = false;
bool g_dialogFace = false;

// What GDI needs of a face to turn a cell height into an em size: the units
// per em (table "head") and the Windows ascent and descent (table "OS/2").
struct FaceMetrics {
    QString family; // the face that is used, after any substitution
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
    bool Valid() const { return unitsPerEm > 0 && winAscent + winDescent > 0; }
};

quint16 BigEndian16(const QByteArray& table, int offset) {
    return offset + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + offset) : 0;
}

QFont Request(const QString& family, QFont::Weight weight, int pixels) {
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setWeight(weight);
    f.setPixelSize(std::max(1, pixels));
    return f;
}

QString MetricsKey(const QString& face, QFont::Weight weight) {
    return face + QLatin1Char('|') + QString::number(int(weight));
}

FaceMetrics Measure(const QString& face, QFont::Weight weight, int probePixels) {
    FaceMetrics m;
    const QRawFont raw = QRawFont::fromFont(Request(face, weight, probePixels));
    if (raw.isValid()) {
        m.family = raw.familyName();
        const QByteArray head = raw.fontTable("head");
        const QByteArray os2 = raw.fontTable("OS/2");
        m.unitsPerEm = BigEndian16(head, 18);
        // usWinAscent and usWinDescent, unsigned, at 74 and 76 in every version.
        m.winAscent = BigEndian16(os2, 74);
        m.winDescent = BigEndian16(os2, 76);
    }
    return m;
}

int GdiCellHeight(const FaceMetrics& m, int pixels) {
    // GDI rounds the scaled ascent and descent each to whole pixels.
    const double scale = double(pixels) / m.unitsPerEm;
    return int(std::lround(m.winAscent * scale)) + int(std::lround(m.winDescent * scale));
}

int CellHeightPixels(const FaceMetrics& m, const QString& face, int cellHeight, QFont::Weight weight) {
    if (!m.Valid()) {
        // A face without Windows metrics: Qt's own ascent and descent, size by size.
        int size = cellHeight;
        while (size > 1 && QFontMetrics(Request(face, weight, size)).height() > cellHeight) {
            --size;
        }
        return size;
    }
    int pixels = cellHeight * m.unitsPerEm / (m.winAscent + m.winDescent) + 1;
    while (pixels > 1 && GdiCellHeight(m, pixels) > cellHeight) {
        --pixels;
    }
    return pixels;
}

QFont CellHeightFont(const FaceMetrics& m, const QString& face, int cellHeight, QFont::Weight weight) {
    return Request(m.family.isEmpty() ? face : m.family, weight,
                   CellHeightPixels(m, face, cellHeight, weight));
}

QString AdvanceKey(const QString& face, int cellHeight, QFont::Weight weight, const QString& text) {
    return MetricsKey(face, weight) + QLatin1Char('|') + QString::number(cellHeight) + QLatin1Char('|') +
           text;
}

// The start-up thread: fontconfig's files read, then Wine's Tahoma registered
// and the font database filled, then the faces asked for measured. Each step
// is waited for only where its result is first needed.
std::shared_future<void> g_configuration;
std::future<void> g_early; // the thread that reads it, and what it does next
std::future<bool> g_registration;
struct Measured {
    QHash<QString, FaceMetrics> metrics;
    QHash<QString, qreal> advances; // of the texts the probes name
};
std::future<Measured> g_measured;
QHash<QString, qreal> g_advances;
std::future<void> g_thread;

QHash<QString, FaceMetrics>& MetricsCache() {
    static QHash<QString, FaceMetrics> cache;
    return cache;
}

const FaceMetrics& MetricsOf(const QString& face, QFont::Weight weight, int probePixels) {
    ZvHasDialogFace(); // a face named before Tahoma is registered would miss it
    QHash<QString, FaceMetrics>& cache = MetricsCache();
    if (g_measured.valid()) {
        Measured measured = g_measured.get();
        cache.insert(measured.metrics);
        g_advances.insert(measured.advances);
    }
    const QString key = MetricsKey(face, weight);
    auto it = cache.find(key);
    if (it != cache.end()) {
        return *it;
    }
    return *cache.insert(key, Measure(face, weight, probePixels));
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
bool AddWineTahoma() {
    // Only the regular face, by its known name: no folder is listed or scanned.
    // Wine's tahomabd.ttf is left out on purpose: its outlines are the regular
    // face's strokes on bold advances (its bold lives in bitmaps for a few
    // sizes that smooth text does not use), so bold texts came out thin and
    // letter-spaced; Qt emboldens the regular face instead.
    const QString regular = ZvWineFontsFolder() + QStringLiteral("/tahoma.ttf");
    return QFile::exists(regular) && QFontDatabase::addApplicationFont(regular) >= 0;
}
#endif

} // namespace

QString ZvWineFontsFolder() {
    // Debian's fonts-wine; fontconfig does not list this folder.
    return QStringLiteral("/usr/share/wine/fonts");
}

void ZvStartReadingFontConfiguration() {
    if (g_configuration.valid()) {
        return;
    }
    auto read = std::make_shared<std::promise<void>>();
    g_configuration = read->get_future().share();
    g_early = ZvRunBeside([read] {
#ifdef ZV_HAVE_FONTCONFIG
        // fontconfig is safe to start from any thread; Qt's own FcInit then finds it done.
        FcInit();
#endif
        read->set_value();
    });
}

ZvFontThread::ZvFontThread(QList<ZvFaceProbe> probes) {
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    if (g_installed || g_thread.valid()) {
        return;
    }
    // The font database is documented as safe to use from any thread. The
    // substitutions are left to ZvInstallFonts, on the window's thread, since
    // QFont reads them unlocked.
    std::promise<bool> registered;
    std::promise<Measured> measured;
    g_registration = registered.get_future();
    g_measured = measured.get_future();
    // The application's font is read here, on the window's thread: Qt does
    // not document QGuiApplication::font() as thread-safe. The helper gets a
    // copy, a QFont of its own, which a reentrant class allows.
    g_thread = ZvRunBeside([configuration = g_configuration, probes = std::move(probes),
                            applicationFont = QGuiApplication::font(), registered = std::move(registered),
                            measured = std::move(measured)]() mutable {
        if (configuration.valid()) {
            configuration.wait();
        }
        const bool added = AddWineTahoma();
        QFontDatabase::families(); // fills the database here, if adding did not
        registered.set_value(added);
        // The application's font is a fontconfig alias ("Sans Serif") that the
        // database does not list; the search for the face it stands for is
        // kept for every thread, so it is done here rather than by the first
        // field of the window.
        QFontInfo(applicationFont).family();
        Measured m;
        for (const ZvFaceProbe& p : probes) {
            const FaceMetrics& face =
                *m.metrics.insert(MetricsKey(p.face, p.weight), Measure(p.face, p.weight, p.cellHeight));
            if (!p.advanceOf.isEmpty()) {
                const QFont font = CellHeightFont(face, p.face, p.cellHeight, p.weight);
                m.advances.insert(AdvanceKey(p.face, p.cellHeight, p.weight, p.advanceOf),
                                  QFontMetricsF(font).horizontalAdvance(p.advanceOf));
            }
        }
        measured.set_value(std::move(m));
    });
#else
    Q_UNUSED(probes);
#endif
}

ZvFontThread::~ZvFontThread() {
    ZvInstallFonts();
    if (g_thread.valid()) {
        g_thread.get();
    }
    // The early thread too (it may still be reading the configuration when a
    // start that hands over to a running program ends at once): nothing of it
    // may outlive the application or run into the program's exit.
    if (g_early.valid()) {
        g_early.get();
    }
}

bool ZvInstallFonts() {
    if (g_installed) {
        return g_dialogFace;
    }
    g_installed = true;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // The real faces are there. "MS Shell Dlg" is a substitute of GDI's on
    // Windows, which Qt's font matching does not follow (it would take the
    // system's default face), and macOS has Tahoma but not the alias.
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg"), QStringLiteral("Tahoma"));
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"));
#if defined(Q_OS_WIN)
    g_dialogFace = QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
#else
    g_dialogFace = true;
#endif
#else
    const bool added = g_registration.valid() ? g_registration.get() : AddWineTahoma();
    if (added) {
        QFont::insertSubstitution(QStringLiteral("MS Shell Dlg"), QStringLiteral("Tahoma"));
        QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"));
        g_dialogFace = true;
    }
#endif
    return g_dialogFace;
}

bool ZvHasDialogFace() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // No thread registers a face there: the answer is the system's, asked once.
    if (!g_installed) {
        return ZvInstallFonts();
    }
#endif
    if (!g_installed && g_registration.valid()) {
        return ZvInstallFonts();
    }
    return g_dialogFace;
}

int ZvCellHeightToPixels(const QString& face, int cellHeight, QFont::Weight weight) {
    return CellHeightPixels(MetricsOf(face, weight, cellHeight), face, cellHeight, weight);
}

QFont ZvCellHeightFont(const QString& face, int cellHeight, QFont::Weight weight) {
    return CellHeightFont(MetricsOf(face, weight, cellHeight), face, cellHeight, weight);
}

qreal ZvCellHeightFontAdvance(const QString& face, int cellHeight, QFont::Weight weight,
                              const QString& text) {
    const FaceMetrics& m = MetricsOf(face, weight, cellHeight); // takes in what was measured ahead
    const auto it = g_advances.constFind(AdvanceKey(face, cellHeight, weight, text));
    if (it != g_advances.constEnd()) {
        return *it;
    }
    return QFontMetricsF(CellHeightFont(m, face, cellHeight, weight)).horizontalAdvance(text);
}
