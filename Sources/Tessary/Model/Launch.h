#pragma once

#include <QStringList>

// Until the window exists, a launch opens the files it is given into the application model and
// describes each table the model then holds.
int launch(const QStringList &files);
