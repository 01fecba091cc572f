#include "OwnHolidayStore.h"

#include "SafeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("MoiPrazdniki");
const QString kHoliday = QStringLiteral("Prazdnik");
const QString kHidden = QStringLiteral("Hidden");
const QString kName = QStringLiteral("Name");
const QString kDescription = QStringLiteral("Description");
constexpr int kFormat = 1;

// The attributes of a holiday this version reads; others are kept.
const QStringList kKnownAttributes = {QStringLiteral("id"),        QStringLiteral("kind"),
                                      QStringLiteral("month"),     QStringLiteral("day"),
                                      QStringLiteral("firstYear"), QStringLiteral("favorite")};

int ToInt(const QStringView text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// XML 1.0 has no way to write most control characters: they become U+FFFD
// rather than make a file that no reader takes.
QString Writable(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF) {
            c = QChar(QChar::ReplacementCharacter);
        }
    }
    return out;
}

// The file keeps line feeds; in memory a description breaks lines with CR LF,
// as the shipped ones do.
QString FromFileText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}
QString ToFileText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Writable(text);
}

QList<QPair<QString, QString>> AttributesOf(const QXmlStreamReader& xml) {
    QList<QPair<QString, QString>> out;
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        out.append({a.qualifiedName().toString(), a.value().toString()});
    }
    return out;
}

// Qt's sentence without its full stop, to sit inside ours.
QString WithoutStop(QString text) {
    while (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

// Reads the element the reader stands at, with everything inside it.
KeptXml ReadKept(QXmlStreamReader& xml) {
    KeptXml kept;
    kept.name = xml.qualifiedName().toString();
    kept.attributes = AttributesOf(xml);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            kept.children.push_back(ReadKept(xml));
        } else if (token == QXmlStreamReader::Characters && kept.children.empty()) {
            kept.text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    return kept;
}

void WriteKept(QXmlStreamWriter& xml, const KeptXml& kept) {
    xml.writeStartElement(kept.name);
    for (const auto& [name, value] : kept.attributes) {
        xml.writeAttribute(name, Writable(value));
    }
    if (!kept.text.trimmed().isEmpty()) {
        xml.writeCharacters(Writable(kept.text));
    }
    for (const KeptXml& child : kept.children) {
        WriteKept(xml, child);
    }
    xml.writeEndElement();
}

// Reads one <Prazdnik>; null when it does not say enough to be a holiday.
std::unique_ptr<COwnHoliday> ReadHoliday(QXmlStreamReader& xml) {
    auto h = std::make_unique<COwnHoliday>();
    const QXmlStreamAttributes attributes = xml.attributes();
    h->m_strId = attributes.value(QStringLiteral("id")).toString();
    h->m_kind = attributes.value(QStringLiteral("kind")) == QLatin1String("gregorian")
                    ? OwnHolidayKind::Gregorian
                    : OwnHolidayKind::Slavic;
    h->m_nDateMonth = ToInt(attributes.value(QStringLiteral("month")));
    h->m_nDateDay = ToInt(attributes.value(QStringLiteral("day")));
    h->m_nFirstYear = ToInt(attributes.value(QStringLiteral("firstYear")));
    h->m_nFavorite = ToInt(attributes.value(QStringLiteral("favorite"))) != 0 ? 1 : 0;
    for (const QXmlStreamAttribute& a : attributes) {
        if (!kKnownAttributes.contains(a.qualifiedName().toString())) {
            h->m_keptAttributes.append({a.qualifiedName().toString(), a.value().toString()});
        }
    }
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == kName) {
                h->m_strName = xml.readElementText();
            } else if (xml.name() == kDescription) {
                h->m_strDescription = FromFileText(xml.readElementText());
            } else {
                h->m_keptChildren.push_back(ReadKept(xml));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    if (xml.hasError()) {
        return nullptr;
    }
    return h;
}

void WriteHoliday(QXmlStreamWriter& xml, const COwnHoliday& h) {
    xml.writeStartElement(kHoliday);
    xml.writeAttribute(QStringLiteral("id"), Writable(h.m_strId));
    xml.writeAttribute(QStringLiteral("kind"), h.m_kind == OwnHolidayKind::Gregorian
                                                   ? QStringLiteral("gregorian")
                                                   : QStringLiteral("slavic"));
    xml.writeAttribute(QStringLiteral("month"), QString::number(h.m_nDateMonth));
    xml.writeAttribute(QStringLiteral("day"), QString::number(h.m_nDateDay));
    if (h.m_nFirstYear != 0) {
        xml.writeAttribute(QStringLiteral("firstYear"), QString::number(h.m_nFirstYear));
    }
    if (h.m_nFavorite != 0) {
        xml.writeAttribute(QStringLiteral("favorite"), QStringLiteral("1"));
    }
    for (const auto& [name, value] : h.m_keptAttributes) {
        xml.writeAttribute(name, Writable(value));
    }
    xml.writeTextElement(kName, Writable(h.m_strName));
    if (!h.m_strDescription.isEmpty()) {
        xml.writeTextElement(kDescription, ToFileText(h.m_strDescription));
    }
    for (const KeptXml& kept : h.m_keptChildren) {
        WriteKept(xml, kept);
    }
    xml.writeEndElement();
}

QByteArray Serialize(const std::vector<const COwnHoliday*>& holidays, const std::set<HiddenHoliday>& hidden,
                     const OwnHolidayFile& kept) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("format"), QString::number(std::max(kFormat, kept.format)));
    for (const auto& [name, value] : kept.keptAttributes) {
        xml.writeAttribute(name, Writable(value));
    }
    for (const COwnHoliday* h : holidays) {
        WriteHoliday(xml, *h);
    }
    for (const HiddenHoliday& key : hidden) {
        xml.writeStartElement(kHidden);
        xml.writeAttribute(QStringLiteral("month"), QString::number(key.month));
        xml.writeAttribute(QStringLiteral("day"), QString::number(key.day));
        xml.writeAttribute(QStringLiteral("name"), Writable(key.name));
        xml.writeEndElement();
    }
    for (const KeptXml& element : kept.keptElements) {
        WriteKept(xml, element);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// A name beside the file that no file has yet: MoiPrazdniki.damaged-20270103-112233.xml.
QString AsideName(const QString& path) {
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                         QStringLiteral(".damaged-") + stamp;
    QString candidate = base + QStringLiteral(".xml");
    for (int n = 2; QFileInfo::exists(candidate); ++n) {
        candidate = base + QStringLiteral("-%1.xml").arg(n);
    }
    return candidate;
}

} // namespace

QString WriteWithBackup(const QString& path, const QByteArray& bytes, int lockWaitMs) {
    const QString folder = QFileInfo(path).absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder)) {
        return WriteErrorText(LastWriteError()) + QLatin1Char('.');
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    errno = 0;
    if (!lock.tryLock(lockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError) {
            return QStringLiteral("Файл %1 сейчас записывает другая копия программы.")
                .arg(QDir::toNativeSeparators(path));
        }
        return WriteErrorText(LastWriteError()) + QLatin1Char('.');
    }
    CSafeFile file(path);
    if (!file.Open() || !file.Write(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
        return file.ErrorText() + QLatin1Char('.');
    }
    QFile previous(path);
    if (previous.open(QIODevice::ReadOnly)) {
        // The backup is written whole, then takes the older one's name.
        const QString backup = path + QStringLiteral(".bak");
        QString error;
        if (!WriteFileSafely(backup, previous.readAll(), &error)) {
            return error + QLatin1Char('.');
        }
        // Closed before the new file takes its name: Windows replaces no
        // file that is still open.
        previous.close();
    }
    if (!file.Commit()) {
        return file.ErrorText() + QLatin1Char('.');
    }
    return QString();
}

namespace {
bool Parse(QXmlStreamReader& xml, OwnHolidayFile& file, QString* error);
} // namespace

bool ParseOwnHolidays(const QByteArray& bytes, OwnHolidayFile& file, QString* error) {
    QXmlStreamReader xml(bytes);
    return Parse(xml, file, error);
}

bool ParseOwnHolidays(QIODevice* device, OwnHolidayFile& file, QString* error) {
    QXmlStreamReader xml(device);
    return Parse(xml, file, error);
}

namespace {
bool Parse(QXmlStreamReader& xml, OwnHolidayFile& file, QString* error) {
    bool rootSeen = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        if (!rootSeen) {
            if (xml.name() != kRoot) {
                if (error) {
                    *error = QStringLiteral("это не файл собственных праздников");
                }
                return false;
            }
            rootSeen = true;
            file.format = std::max(kFormat, ToInt(xml.attributes().value(QStringLiteral("format"))));
            for (const auto& attribute : AttributesOf(xml)) {
                if (attribute.first != QLatin1String("format")) {
                    file.keptAttributes.append(attribute);
                }
            }
            continue;
        }
        if (xml.name() == kHoliday) {
            if (auto h = ReadHoliday(xml)) {
                file.holidays.push_back(std::move(h));
            }
        } else if (xml.name() == kHidden) {
            const QXmlStreamAttributes a = xml.attributes();
            file.hidden.insert(HiddenHoliday{ToInt(a.value(QStringLiteral("month"))),
                                             ToInt(a.value(QStringLiteral("day"))),
                                             a.value(QStringLiteral("name")).toString()});
            xml.skipCurrentElement();
        } else {
            file.keptElements.push_back(ReadKept(xml));
        }
    }
    if (xml.hasError() || !rootSeen) {
        if (error) {
            *error = xml.hasError() ? QStringLiteral("строка %1: %2")
                                          .arg(xml.lineNumber())
                                          .arg(WithoutStop(xml.errorString()))
                                    : QStringLiteral("файл пуст");
        }
        return false;
    }
    return true;
}
} // namespace

QByteArray SerializeOwnHolidays(const OwnHolidayFile& file) {
    std::vector<const COwnHoliday*> holidays;
    for (const auto& h : file.holidays) {
        holidays.push_back(h.get());
    }
    return Serialize(holidays, file.hidden, file);
}

QByteArray SerializeOwnHolidays(const HolidayBook& book, const OwnHolidayFile& kept) {
    std::vector<const COwnHoliday*> holidays;
    for (int i = 0; i < book.OwnCount(); ++i) {
        holidays.push_back(book.OwnAt(i));
    }
    return Serialize(holidays, book.HiddenKeys(), kept);
}

QString OwnHolidayFileIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("MoiPrazdniki.xml"));
}

QString DefaultOwnHolidayFile() {
    // The data folder is named after the organisation and the application;
    // zorevik-cal goes by a name of its own, so both are given for the look-up.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Veltrana"));
    QCoreApplication::setApplicationName(QStringLiteral("Zorevik"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    return folder.isEmpty() ? QString() : OwnHolidayFileIn(folder);
}

namespace {
// What SameOwnHoliday compares, as one key.
QString SameKey(const COwnHoliday& h) {
    return QStringLiteral("%1|%2|%3|%4|%5|")
               .arg(int(h.m_kind))
               .arg(h.m_nDateMonth)
               .arg(h.m_nDateDay)
               .arg(h.m_nFirstYear)
               .arg(h.m_nFavorite != 0 ? 1 : 0) +
           h.m_strName + QChar(0) + h.m_strDescription;
}
} // namespace

int MergeOwnHolidays(HolidayBook& book, OwnHolidayFile& imported) {
    QSet<QString> known;
    for (int i = 0; i < book.OwnCount(); ++i) {
        known.insert(SameKey(*book.OwnAt(i)));
    }
    std::vector<std::unique_ptr<COwnHoliday>> fresh;
    for (auto& h : imported.holidays) {
        if (h->m_strName.trimmed().isEmpty() || known.contains(SameKey(*h))) {
            continue;
        }
        known.insert(SameKey(*h));
        fresh.push_back(std::move(h));
    }
    imported.holidays.clear();
    const int added = int(fresh.size());
    book.AddOwn(std::move(fresh));
    return added;
}

COwnHolidayStore::COwnHolidayStore(QString path) : m_path(std::move(path)) {}

QString COwnHolidayStore::Load(HolidayBook& book) {
    m_kept = OwnHolidayFile();
    m_movedAside.clear();
    m_blocked = false;
    m_unsaved = false;
    if (!QFileInfo::exists(m_path)) {
        return QString();
    }
    QFile file(m_path);
    QString fault;
    OwnHolidayFile read;
    if (!file.open(QIODevice::ReadOnly)) {
        fault = file.errorString();
    } else {
        // Read as it is parsed, never held whole.
        QString parseError;
        if (!ParseOwnHolidays(&file, read, &parseError)) {
            fault = file.error() != QFileDevice::NoError ? file.errorString() : parseError;
        }
        file.close();
    }
    book.SetHiddenKeys(std::move(read.hidden));
    book.AddOwn(std::move(read.holidays));
    read.holidays.clear();
    read.hidden.clear();
    m_kept = std::move(read);
    if (fault.isEmpty()) {
        return QString();
    }

    // Never written over: the damaged file goes aside, and what was read of it
    // is written anew at the next change.
    const QString aside = AsideName(m_path);
    QString told = QStringLiteral("Файл собственных праздников %1 повреждён или не читается (%2).")
                       .arg(QDir::toNativeSeparators(m_path), fault);
    if (QFile::rename(m_path, aside)) {
        m_movedAside = aside;
        told += QStringLiteral("\nОн сохранён под именем %1; прочитано праздников: %2.")
                    .arg(QDir::toNativeSeparators(aside))
                    .arg(book.OwnCount());
        if (book.OwnCount() > 0) {
            m_unsaved = true;
        }
    } else {
        m_blocked = true;
        told += QStringLiteral("\nЕго не удалось переименовать, поэтому изменения в него записаны не будут.");
    }
    return told;
}

QString COwnHolidayStore::Save(const HolidayBook& book) {
    if (m_blocked) {
        m_unsaved = true;
        return QStringLiteral("Файл %1 повреждён и не будет перезаписан; переименуйте или удалите его.")
            .arg(QDir::toNativeSeparators(m_path));
    }
    const QString error = WriteWithBackup(m_path, SerializeOwnHolidays(book, m_kept));
    m_unsaved = !error.isEmpty();
    return error;
}
