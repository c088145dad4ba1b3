/* Preloaded into a speaking program by bench_startup: the first time the
 * program hands samples to an ALSA PCM, the monotonic time (ns) is written to
 * the file named by ZB_FIRST_SAMPLE_FILE; then the real call goes on. The
 * same instrument for every program measured. */
#define _GNU_SOURCE
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef snd_pcm_sframes_t (*WriteFn)(snd_pcm_t*, const void*, snd_pcm_uframes_t);

static int noted = 0;

static void NoteFirstSample(void) {
  if (__atomic_exchange_n(&noted, 1, __ATOMIC_SEQ_CST)) return;
  const char* path = getenv("ZB_FIRST_SAMPLE_FILE");
  if (path == NULL) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  int n = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    if (write(fd, line, (size_t)n) < 0) {
    }
    close(fd);
  }
}

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
  static WriteFn real = NULL;
  if (real == NULL) real = (WriteFn)dlsym(RTLD_NEXT, "snd_pcm_writei");
  if (size > 0) NoteFirstSample();
  return real(pcm, buffer, size);
}
