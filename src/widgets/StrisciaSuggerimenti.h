#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

// A window's hint strip: the label shows the hint of the control under the
// mouse; controls given an empty hint (the background) empty it.
class StrisciaSuggerimenti : public QObject
{
public:
    StrisciaSuggerimenti(QLabel *striscia, const QHash<QWidget *, QString> &suggerimenti, QObject *padre);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLabel *striscia_;
    QHash<QObject *, QString> suggerimenti_;
};
