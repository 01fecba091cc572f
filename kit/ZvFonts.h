// The faces the layouts were measured with. The dialogs are laid out in dialog
// units of Tahoma 8 ("MS Shell Dlg"); the pages name Verdana and Tahoma and give
// their heights as cell heights (ascent plus descent), as GDI fonts do.
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <functional>

// Registers Wine's Tahoma (tahoma.ttf, made to Tahoma's metrics) where the
// platform has no Tahoma of its own, and lets "Tahoma", "MS Shell Dlg" and
// "MS Shell Dlg 2" resolve to it. Call it once, right after
// the QApplication is made and before any text is measured: registered then, the
// face joins the font database as it is first read, with no rescan. Returns
// whether the dialog face is there (always on Windows and macOS).
bool ZvInstallFonts();
// The same answer without registering anything again; a registration begun by
// a ZvFontThread is waited for and finished first, so that no function here
// names a face before that face can be found.
bool ZvHasDialogFace();

// A face that ZvCellHeightFont will be asked for, to measure ahead of time.
struct ZvFaceProbe {
    QString face;
    QFont::Weight weight = QFont::Normal;
    int cellHeight = 0;
    // A text whose width in that font ZvCellHeightFontAdvance will be asked for.
    QString advanceOf;
};

// Starts reading the system's font configuration (fontconfig's files) on a
// second thread. Call it first thing, before the QApplication is made, so
// that the reading overlaps the application's own start.
void ZvStartReadingFontConfiguration();

// The rest of the font work of a start, on a thread of its own while the
// window is made on this one: Wine's Tahoma registered and the font database
// filled (ZvInstallFonts waits for it and finishes), then the faces in probes
// measured (the first ZvCellHeightFont waits for that). Make one right after
// the QApplication; its end waits for this thread and for the one
// ZvStartReadingFontConfiguration started, so it must end before the
// application does.
class ZvFontThread {
public:
    explicit ZvFontThread(QList<ZvFaceProbe> probes = {});
    ~ZvFontThread();
    ZvFontThread(const ZvFontThread&) = delete;
    ZvFontThread& operator=(const ZvFontThread&) = delete;
};

// Where ZvInstallFonts looks for Wine's fonts; tests point it elsewhere.
QString ZvWineFontsFolder();

// A face asked for by name with the height given as a GDI cell height: the
// largest pixel (em) size whose ascent plus descent, taken from the face's own
// Windows metrics as GDI takes them, is at most cellHeight. The face is resolved
// once and the font names the face that is used, so no later request searches
// the font database again for a face the machine lacks.
QFont ZvCellHeightFont(const QString& face, int cellHeight, QFont::Weight weight = QFont::Normal);
// The em size of that font without building it.
int ZvCellHeightToPixels(const QString& face, int cellHeight, QFont::Weight weight = QFont::Normal);
// The advance of text in that font (QFontMetricsF::horizontalAdvance), as
// measured ahead by a ZvFontThread probe that named it, else measured here.
qreal ZvCellHeightFontAdvance(const QString& face, int cellHeight, QFont::Weight weight, const QString& text);
