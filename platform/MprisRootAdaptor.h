/*
 * Declares the D-Bus adaptor for the root MPRIS interface. Clients read its properties through the
 * Q_PROPERTY getters and call Raise and Quit as slots; CanQuit, CanRaise, HasTrackList and
 * SupportedUriSchemes are fixed here.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace platform {

class MprisBackend;

// org.mpris.MediaPlayer2: who the player is, and raising or quitting it.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

  public:
    MprisRootAdaptor(MprisBackend& backend, QObject* exported);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    // False tells MPRIS clients not to expect a TrackList interface.
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    // Only "file", matching OpenUri, which refuses any other scheme.
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const;

  public slots:
    void Raise();
    void Quit();

  private:
    // Held by reference: the backend must outlive the adaptor.
    MprisBackend& backend_;
};

} // namespace platform
