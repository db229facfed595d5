#pragma once

#include <QImage>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

// A source of camera frames. Frames arrive on a capture thread; consegna()
// hands each one synchronously to the user-interface thread, where the signal
// fotogramma is emitted, so that the receiver may touch its widgets.
class SorgenteFotogrammi : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual bool disponibile() const = 0;
    virtual void accendi() = 0;
    virtual void spegni() = 0;

    // Callable from any thread; returns once the frame has been handled, or at
    // once, dropping the frame, while deliveries are closed.
    void consegna(const QImage &immagine);

Q_SIGNALS:
    void fotogramma(const QImage &immagine);
    // On the user-interface thread: the camera that accendi() started has failed.
    void avvioFallito();

protected:
    // On the user-interface thread, before stopping the capture thread: a
    // delivery already waiting is handled first, later frames are dropped. A
    // capture thread that the stop waits for is thus never left waiting for the
    // user-interface thread.
    void chiudiConsegne();
    void apriConsegne() { chiuse_ = false; }

private:
    std::atomic<bool> chiuse_{false};
    std::atomic<int> inCorso_{0};
};

// The default camera of the system, or the test source when one is set.
std::unique_ptr<SorgenteFotogrammi> creaSorgenteFotogrammi();

namespace Camera::Prova {
// Tests replace the camera with a source of their own; an empty function restores it.
void usaSorgente(std::function<std::unique_ptr<SorgenteFotogrammi>()> fabbrica);
} // namespace Camera::Prova
