#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <memory>

namespace platform {

// A file written beside the old one and put in its place by commit() only
// when every byte of it reached the disk; until then, and whenever a write
// failed, the old file stays as it was. Writers that do not look at what
// their writes return write through it: QPdfWriter stops at the first write
// the disk takes only in part and says nothing, and QSaveFile does not count
// such a write as a failure. Here a short write is tried again for the rest,
// so a failure is seen and carries the system's reason ("No space left on
// device") in errorString().
//
// With ReplaceLink, a symbolic link at the file's name is replaced itself
// (or, where the folder forbids that, the commit fails); whatever it points
// to is never written. The new file then gets the permissions given, not
// the target's. Meant for files written in a folder others may write to.
class CheckedSaveFile : public QIODevice
{
public:
    enum class Links { Follow, ReplaceLink };

    explicit CheckedSaveFile(const QString &fileName, Links links = Links::Follow,
                             QFileDevice::Permissions permissions
                             = QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Without a commit the new file is thrown away.
    ~CheckedSaveFile() override;
    CheckedSaveFile(const CheckedSaveFile &) = delete;
    CheckedSaveFile &operator=(const CheckedSaveFile &) = delete;

    // Write only.
    bool open(OpenMode mode) override;
    // Puts the new file in place; false, with the reason in errorString(),
    // when any write or the replacing failed.
    bool commit();
    // What kind of failure there was, for messages that number them.
    QFileDevice::FileError error() const { return m_error; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool writePending();
    bool fail(QFileDevice::FileError error, const QString &reason);

    QString m_fileName;
    Links m_links;
    QFileDevice::Permissions m_permissions;
    std::unique_ptr<QFileDevice> m_file;
    QByteArray m_pending;
    QFileDevice::FileError m_error = QFileDevice::NoError;
};

} // namespace platform
