// "Запускать при входе в систему": the desktop's autostart entry that starts
// `Zorevik --tray` (an XDG autostart file; the Run key on Windows).
#pragma once

#include <QString>

class Autostart {
public:
    // `folder` replaces the XDG autostart folder and `program` the program the
    // entry starts (tests); empty means the user's folder and this program.
    explicit Autostart(QString folder = {}, QString program = {});

    bool Exists() const;
    // Writes or removes the entry; on failure `error` says why, in the user's words.
    bool Set(bool on, QString* error) const;
    // The entry's file (or, on Windows, the Run key's value name).
    QString EntryPath() const;
    // What the entry starts: the program itself, quoted as the entry's format wants.
    static QString Command(const QString& program);

private:
    QString m_folder;
    QString m_program;
};
