/* SPDX-License-Identifier: MIT */
/* The least a build of high-resolution backgrounds at 256 colours must do,
 * as a yardstick for vesterkit-build: read each 24-bit BMP, map every pixel
 * through a precomputed table (vesterkit-reference-table), and write one
 * file of one Palm bitmap record per picture behind a database header and
 * record list, with one fdatasync and one rename. The pictures are mapped
 * on THREADS threads; the file is written in their order.
 *
 * Usage: vesterkit-reference-build TABLE OUTPUT THREADS PICTURE.bmp ... */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

/* Maps cropped pictures to palette indexes in parallel and writes them as one database. main sets
   up the table, the paths and one records buffer before any thread starts; each thread then claims
   picture numbers from next and fills the slot of that number, so slots need no lock and keep the
   argument order. The first byte of output is written after all threads are joined and failed is
   still zero. */
enum { kWidth = 240, kHeight = 186, kHeader = 16, kRecord = kHeader + kWidth * kHeight };

static const unsigned char* table;
static char** paths;
static int count;
static unsigned char* records;
static atomic_int next;
static atomic_int failed;

/* Little-endian, as BMP stores numbers. The cast keeps a top byte of 0x80 or more from being
   shifted into the sign bit of an int. */
static unsigned get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (unsigned)p[3] << 24; }

static int mapPicture(int i)
{
    int fd = open(paths[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    /* The fields read below reach up to byte 29, so a file shorter than the usual 54 bytes of BMP
       headers is turned away first. */
    if (fstat(fd, &st) != 0 || st.st_size < 54) {
        close(fd);
        return -1;
    }
    unsigned char* file = malloc((size_t)st.st_size);
    /* A failed malloc also ends as -1, so one test covers it and a short read; free(NULL) does
       nothing. */
    ssize_t got = file ? read(fd, file, (size_t)st.st_size) : -1;
    close(fd);
    if (got != st.st_size) {
        free(file);
        return -1;
    }
    unsigned offset = get32(file + 10), width = get32(file + 18);
    /* Signed, since a BMP stored top row first has a negative height; the test against kHeight
       rejects those. */
    int height = (int)get32(file + 22);
    unsigned bits = file[28] | file[29] << 8;
    /* BMP rows are padded to 4 bytes: 241 pixels take 723 bytes, rounded up to 724. */
    unsigned rowBytes = (width * 3 + 3) / 4 * 4;
    if (bits != 24 || width < kWidth || height < kHeight ||
        offset + (uint64_t)rowBytes * (unsigned)height > (uint64_t)st.st_size) {
        free(file);
        return -1;
    }
    unsigned char* record = records + (size_t)i * kRecord;
    /* Two-byte big-endian fields: width, height, and bytes per row, which equals the width at one
       byte per pixel. The high bytes can be 0 because both sizes are below 256. The six bytes not
       listed are zero. */
    const unsigned char header[kHeader] = {0, kWidth, 0, kHeight, 0, kWidth, 0, 0, 8, 2};
    memcpy(record, header, kHeader);
    for (int y = 0; y < kHeight; ++y) {
        /* Rows are stored bottom up, so output row 0 comes from file row height - 1. A larger
           picture is cropped to its top left corner, not scaled. */
        const unsigned char* row = file + offset + (size_t)(height - 1 - y) * rowBytes;
        unsigned char* out = record + kHeader + y * kWidth;
        /* Pixels lie as blue, green, red, while the table wants red in the low byte: blue 0x10,
           green 0x20, red 0x30 gives index 0x102030. */
        for (int x = 0; x < kWidth; ++x, row += 3)
            out[x] = table[row[2] | row[1] << 8 | row[0] << 16];
    }
    free(file);
    return 0;
}

static void* work(void* unused)
{
    (void)unused;
    /* The atomic add gives each number to one thread. Once failed is set, no thread claims another
       picture, though those under way are finished. */
    for (int i; !failed && (i = atomic_fetch_add(&next, 1)) < count;)
        if (mapPicture(i) != 0)
            failed = i + 1;
    return NULL;
}

static void put16(unsigned char* p, unsigned v) { p[0] = (unsigned char)(v >> 8); p[1] = (unsigned char)v; }
static void put32(unsigned char* p, unsigned v)
{
    p[0] = (unsigned char)(v >> 24), p[1] = (unsigned char)(v >> 16);
    p[2] = (unsigned char)(v >> 8), p[3] = (unsigned char)v;
}

int main(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s TABLE OUTPUT THREADS PICTURE.bmp ...\n", argv[0]);
        return 2;
    }
    int tableFd = open(argv[1], O_RDONLY | O_CLOEXEC);
    /* One byte for each of the 2^24 colours. A failed open takes the value of a failed mmap, so a
       single test handles both. */
    table = tableFd < 0 ? MAP_FAILED : mmap(NULL, 1u << 24, PROT_READ, MAP_PRIVATE, tableFd, 0);
    if (table == MAP_FAILED) {
        fprintf(stderr, "%s: cannot read the table %s\n", argv[0], argv[1]);
        return 1;
    }
    int threads = atoi(argv[3]);
    paths = argv + 4;
    count = argc - 4;
    records = malloc((size_t)count * kRecord);
    pthread_t helpers[256];
    int started = 0;
    /* The main thread works too, so helpers number one fewer than THREADS; 1 or less starts none. */
    for (; started < threads - 1 && started < 256; ++started)
        pthread_create(&helpers[started], NULL, work, NULL);
    work(NULL);
    for (int t = 0; t < started; ++t)
        pthread_join(helpers[t], NULL);
    if (failed) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], paths[failed - 1]);
        return 1;
    }

    /* 78 bytes of header, 8 per record entry and 2 of padding. Two pictures make 96, so their
       records start at 96 and 96 + 44656 = 44752. */
    size_t headSize = 78 + 8 * (size_t)count + 2;
    /* Zeroed, so header fields and the second half of each record entry that are not set below
       stay 0. */
    unsigned char* head = calloc(1, headSize);
    memcpy(head, "Benchmark", 9);
    memcpy(head + 60, "OrvtOrvl", 8);
    put16(head + 76, (unsigned)count);
    for (int i = 0; i < count; ++i)
        put32(head + 78 + 8 * i, (unsigned)(headSize + (size_t)i * kRecord));
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.new", argv[2]);
    int out = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    /* The steps run in this order and stop at the first failure: the data is synced before the
       rename puts it under the output name, so a failed write leaves an earlier output in place. */
    if (out < 0 || write(out, head, headSize) != (ssize_t)headSize ||
        write(out, records, (size_t)count * kRecord) != (ssize_t)((size_t)count * kRecord) ||
        fdatasync(out) != 0 || close(out) != 0 || rename(temporary, argv[2]) != 0) {
        fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
