// Runs one command and reports, once it has ended, as "key=value" lines
// after whatever the command printed: the monotonic clock just before the
// start (ms, the clock the command can read too), the wall time from its
// start to its exit, its peak resident memory and its exit status. How often to run what, and the
// statistics, are left to the caller.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: cronometro COMMAND [ARGUMENTS...]\n", stderr);
        return 2;
    }
    std::fflush(stdout);
    const auto inizio = std::chrono::steady_clock::now();
    const pid_t figlio = fork();
    if (figlio < 0) {
        std::perror("cronometro: fork");
        return 2;
    }
    if (figlio == 0) {
        execvp(argv[1], argv + 1);
        std::perror("cronometro: exec");
        _exit(127);
    }
    int stato = 0;
    rusage uso{};
    // wait4 rather than getrusage(RUSAGE_CHILDREN): the peak of this one
    // child, not the largest of every child ever waited for.
    if (wait4(figlio, &stato, 0, &uso) < 0) {
        std::perror("cronometro: wait4");
        return 2;
    }
    const auto fine = std::chrono::steady_clock::now();
    const int esito = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    using ms = std::chrono::duration<double, std::milli>;
    std::printf("avvio=%.3f\nuscita=%.3f\npicco_kib=%ld\nesito=%d\n", ms(inizio.time_since_epoch()).count(),
                ms(fine - inizio).count(), uso.ru_maxrss, esito);
    return esito;
}
