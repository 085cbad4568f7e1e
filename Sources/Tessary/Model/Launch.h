#pragma once

#include <QStringList>

// Until the window exists, a launch opens the files it is given and describes each table.
int launch(const QStringList &files);
