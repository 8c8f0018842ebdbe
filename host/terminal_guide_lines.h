#pragma once
// The lines the headless desktop prints about its link, apart from the pairing code.
#include "models/device.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// "Phones connect to 192.168.1.20:53117", every address; a plain warning without any.
QString connectLine(const QStringList &lanAddresses, int port);

// The paired phones by name and how to pair another (`canPressEnter`: at a terminal).
QString pairedPhonesLine(const QList<Device> &devices, bool canPressEnter);

} // namespace orvane
