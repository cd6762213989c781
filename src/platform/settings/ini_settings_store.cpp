#include "platform/settings/ini_settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cstdlib>

namespace {

// The value that marks an existing key (a key may hold no value at all).
const QString KeyMark = QStringLiteral(".");

// The section path of a key: below the program's own key the path itself, anything else whole.
QString GroupOf(const std::string& key)
{
    const std::string app = SettingsAppKey;
    if (key == app) return QString();
    if (key.size() > app.size() && key.compare(0, app.size(), app) == 0 && key[app.size()] == '/')
        return QString::fromStdString(key.substr(app.size() + 1));
    return QString::fromStdString(key);
}

QString Join(const QString& group, const QString& name) { return group.isEmpty() ? name : group + u'/' + name; }

bool KeyIn(QSettings& s, const QString& group)
{
    if (group.isEmpty()) return !s.allKeys().isEmpty();
    s.beginGroup(group);
    const bool found = s.contains(KeyMark) || !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    return found;
}

std::string Text(const QVariant& value)
{
    // A hand-written value with commas in it reads back as a list; it was one text.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", ")).toStdString();
    return value.toString().toStdString();
}

// The other copies' lock: held while the object lives.
class CopyLock {
public:
    CopyLock(const std::string& path, bool exclusive)
    {
        fd_ = ::open((path + ".lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~CopyLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

IniSettingsStore::IniSettingsStore(std::string path) : path_(std::move(path)) {}

std::string IniSettingsStore::DefaultPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return (base + QStringLiteral("/voxa218k/voxa218k.ini")).toStdString();
}

std::string IniSettingsStore::EncodeName(const std::string& name)
{
    if (name == ".") return "%2E";
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        switch (c) {
        case '%': out += "%25"; break;
        case '/': out += "%2F"; break;
        case '\\': out += "%5C"; break;
        default: out += c;
        }
    }
    return out;
}

std::string IniSettingsStore::DecodeName(const std::string& stored)
{
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '%' && i + 2 < stored.size()) {
            const std::string hex = stored.substr(i + 1, 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(v);
                i += 2;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

template <class Op>
bool IniSettingsStore::Run(bool write, Op op)
{
    std::lock_guard guard(mutex_);
    const QString file = QString::fromStdString(path_);
    const QFileInfo info(file);
    if (info.exists() && info.size() > MaxFileBytes) return false;
    if (write && !QDir().mkpath(info.absolutePath())) return false;
    // Nothing stored yet: a mere look makes no file, no lock file and no folder.
    if (!write && !info.exists()) return false;
    CopyLock lock(path_, write);
    if (!lock.Held()) return false;
    QSettings s(file, QSettings::IniFormat);
    s.sync();  // read what the other copies wrote, whatever this process saw before
    bool changed = false;
    const bool result = op(s, changed);
    if (changed) {
        s.sync();
        if (s.status() == QSettings::AccessError) return false;
    }
    return result;
}

bool IniSettingsStore::KeyExists(const std::string& key)
{
    return Run(false, [&](QSettings& s, bool&) { return KeyIn(s, GroupOf(key)); });
}

bool IniSettingsStore::CreateKey(const std::string& key)
{
    if (key.empty()) return false;
    return Run(true, [&](QSettings& s, bool& changed) {
        const QString group = GroupOf(key);
        if (!s.contains(Join(group, KeyMark))) {
            s.setValue(Join(group, KeyMark), QString());
            changed = true;
        }
        return true;
    });
}

bool IniSettingsStore::DeleteKey(const std::string& key)
{
    const QString group = GroupOf(key);
    if (!QFileInfo::exists(QString::fromStdString(path_))) return true;
    return Run(true, [&](QSettings& s, bool& changed) {
        if (group.isEmpty()) {
            changed = !s.allKeys().isEmpty();
            s.clear();
        } else if (KeyIn(s, group)) {
            s.remove(group);
            changed = true;
        }
        return true;
    });
}

bool IniSettingsStore::ReadValue(const std::string& key, const std::string& name, std::string& data)
{
    return Run(false, [&](QSettings& s, bool&) {
        const QString group = GroupOf(key);
        const QString at = Join(group, QString::fromStdString(EncodeName(name)));
        if (!KeyIn(s, group) || !s.contains(at)) return false;
        data = Text(s.value(at));
        return true;
    });
}

bool IniSettingsStore::WriteValue(const std::string& key, const std::string& name, const std::string& data)
{
    return Run(true, [&](QSettings& s, bool& changed) {
        const QString group = GroupOf(key);
        if (!KeyIn(s, group)) return false;
        s.setValue(Join(group, QString::fromStdString(EncodeName(name))), QString::fromStdString(data));
        changed = true;
        return true;
    });
}

bool IniSettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    return Run(true, [&](QSettings& s, bool& changed) {
        const QString group = GroupOf(key);
        const QString at = Join(group, QString::fromStdString(EncodeName(name)));
        if (!KeyIn(s, group) || !s.contains(at)) return false;
        s.remove(at);
        changed = true;
        return true;
    });
}
