#include "ui/EndSignals.h"

// A Windows program with windows gets no such signals: a logout or a shutdown asks it to
// commit its data, through Qt, and an end from outside gives it no chance to store.
EndSignals::EndSignals(QObject* parent) : QObject(parent) {}

EndSignals::~EndSignals() = default;
