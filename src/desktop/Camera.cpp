#include "Camera.h"

#include <QCamera>
#include <QCoreApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>

void SorgenteFotogrammi::consegna(const QImage &immagine)
{
    if (QThread::currentThread() == thread()) {
        Q_EMIT fotogramma(immagine);
        return;
    }
    // Counted before the check, so that chiudiConsegne() sees every delivery that got past it.
    ++inCorso_;
    if (!chiuse_)
        QMetaObject::invokeMethod(
            this, [this, immagine] { Q_EMIT fotogramma(immagine); }, Qt::BlockingQueuedConnection);
    --inCorso_;
}

void SorgenteFotogrammi::chiudiConsegne()
{
    chiuse_ = true;
    while (inCorso_ > 0) {
        // Runs the delivery that a capture thread waits on, or lets it post one.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        QThread::yieldCurrentThread();
    }
}

namespace {

// The system's default camera through Qt Multimedia. The video sink reports
// each frame on the thread that produced it.
class SorgenteCamera : public SorgenteFotogrammi
{
public:
    SorgenteCamera()
    {
        sessione_.setVideoSink(&sink_);
        connect(
            &sink_, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame &frame) { consegna(frame.toImage()); }, Qt::DirectConnection);
    }

    bool disponibile() const override { return !QMediaDevices::videoInputs().isEmpty(); }

    void accendi() override
    {
        if (!disponibile())
            return;
        apriConsegne();
        if (!camera_) {
            camera_ = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
            connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error errore) {
                if (errore != QCamera::NoError)
                    Q_EMIT avvioFallito();
            });
            sessione_.setCamera(camera_.get());
        }
        camera_->start();
    }

    void spegni() override
    {
        chiudiConsegne();
        if (camera_)
            camera_->stop();
    }

    ~SorgenteCamera() override { spegni(); }

private:
    // Destroyed in reverse: the camera first, the sink that the session feeds last.
    QVideoSink sink_;
    QMediaCaptureSession sessione_;
    std::unique_ptr<QCamera> camera_;
};

std::function<std::unique_ptr<SorgenteFotogrammi>()> &fabbricaDiProva()
{
    static std::function<std::unique_ptr<SorgenteFotogrammi>()> fabbrica;
    return fabbrica;
}

} // namespace

std::unique_ptr<SorgenteFotogrammi> creaSorgenteFotogrammi()
{
    if (fabbricaDiProva())
        return fabbricaDiProva()();
    return std::make_unique<SorgenteCamera>();
}

namespace Camera::Prova {
void usaSorgente(std::function<std::unique_ptr<SorgenteFotogrammi>()> fabbrica)
{
    fabbricaDiProva() = std::move(fabbrica);
}
} // namespace Camera::Prova
