#include "CalcoloDiFondo.h"

CalcoloDiFondo::CalcoloDiFondo(QObject *padre)
    : QObject(padre)
{}

CalcoloDiFondo::~CalcoloDiFondo() = default;

void CalcoloDiFondo::annulla()
{
    lavoro_.annulla();
    inCorso_ = false;
}
