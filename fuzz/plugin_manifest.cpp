// libFuzzer target: each input is a plugin's manifest.json, read from a folder that
// also holds an executable program and a picture, as the desktop reads the plugins
// it finds at start. Nothing a manifest holds may crash, hang or bloat the reader;
// what it refuses gets a reason.
#include "services/actions/plugins/plugin_manifest.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace orvane;

namespace {
QTemporaryDir *folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = new QTemporaryDir;
    QFile program(folder->filePath("run.sh"));
    if (!program.open(QIODevice::WriteOnly))
        std::abort();
    program.write("#!/bin/sh\n");
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    QFile picture(folder->filePath("face.png"));
    if (!picture.open(QIODevice::WriteOnly))
        std::abort();
    picture.write(QByteArray(1024, 'p'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto read = plugins::parsePluginManifest(bytes, folder->path());
    if (const QString *error = std::get_if<QString>(&read); error && error->isEmpty())
        std::abort(); // a refusal always says why
    return 0;
}
