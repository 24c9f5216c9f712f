// The parts of a written DOCX package, inflated again from the file, and
// the floor of packing them: zlib alone taking the CRC-32 and raw-deflating
// each part at the level the ZIP writer uses.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace bench {

inline std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Every part of a written package, inflated again from the file: the
// document part is deflated while it is written and never staged whole, so
// the package is the one place that holds all parts.
inline std::vector<QByteArray> PackageParts(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = file.readAll();
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    const int entries = static_cast<int>(LittleEndian(zip, end + 10, 2));
    qsizetype at = LittleEndian(zip, end + 16, 4);
    std::vector<QByteArray> parts;
    for (int i = 0; i < entries; ++i) {
        const int method = static_cast<int>(LittleEndian(zip, at + 10, 2));
        const std::uint32_t packed = LittleEndian(zip, at + 20, 4);
        const std::uint32_t size = LittleEndian(zip, at + 24, 4);
        const qsizetype local = LittleEndian(zip, at + 42, 4);
        at += 46 + LittleEndian(zip, at + 28, 2) + LittleEndian(zip, at + 30, 2) +
              LittleEndian(zip, at + 32, 2);
        const qsizetype data =
            local + 30 + LittleEndian(zip, local + 26, 2) + LittleEndian(zip, local + 28, 2);
        QByteArray part(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (method == 0) {
            part = zip.mid(data, size);
        } else {
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(part.data());
            z.avail_out = size;
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// The CRC-32 and raw deflate of every part at zlib's default level, as
// the ZIP writer makes them, into `out` (grown as needed); returns the
// compressed size. The checksums go into `crcs` when given.
inline std::size_t DeflateAll(const std::vector<QByteArray>& parts, std::vector<unsigned char>& out,
                              std::vector<std::uint32_t>* crcs = nullptr) {
    std::size_t total = 0;
    for (const QByteArray& part : parts) {
        const auto crc =
            static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(part.constData()),
                                               static_cast<z_size_t>(part.size())));
        if (crcs)
            crcs->push_back(crc);
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        const std::size_t bound = deflateBound(&z, static_cast<uLong>(part.size()));
        if (out.size() < bound)
            out.resize(bound);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.constData()));
        z.avail_in = static_cast<uInt>(part.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        total += z.total_out;
        deflateEnd(&z);
    }
    return total;
}

} // namespace bench
