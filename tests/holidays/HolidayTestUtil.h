#pragma once

#include "Cp1251.h"
#include "HolidayLoader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

struct RecordingReporter final : HolidayReporter {
    std::vector<std::pair<QString, QString>> warnings; // text, caption
    std::vector<QString> errors;
    void Warning(const QString& text, const QString& caption) override {
        warnings.emplace_back(text, caption);
    }
    void Error(const QString& text) override { errors.push_back(text); }
};

// Russian test texts are written here in UTF-8 and stored the way the data
// file holds them, in Windows-1251.
inline QByteArray Cp1251(const QString& text) {
    return EncodeCp1251(text);
}
inline QByteArray Cp1251(const char* utf8) {
    return Cp1251(QString::fromUtf8(utf8));
}

// Writes fixture bytes into a private temporary folder.
class TempFiles {
public:
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("Prazdniki.xml")) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
