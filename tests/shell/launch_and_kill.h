// The real binary started over a data folder and killed at a random moment, for the tests that check what a
// kill at any point leaves behind.
#pragma once

#include <fcntl.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace launch_and_kill {

// Starts the game headless over `dir` with these arguments, its output thrown away, kills it after a wait
// drawn from [minMs, maxMs] and says how it ended: empty when the kill ended it, otherwise what happened
// instead.
inline std::string LaunchAndKill(const std::string& dir, const std::vector<std::string>& args, int minMs,
                                 int maxMs, std::mt19937& random) {
  std::vector<std::string> all = {ZIBBIT_BINARY, "--headless", "--data-dir", dir};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const long waitUs = std::uniform_int_distribution<long>(minMs * 1000L, maxMs * 1000L)(random);
  const pid_t pid = fork();
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return "fork failed";
  const timespec pause{waitUs / 1000000, (waitUs % 1000000) * 1000};
  nanosleep(&pause, nullptr);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "";
  return "the game ended by itself before the kill (exit " + std::to_string(WEXITSTATUS(status)) + ")";
}

}  // namespace launch_and_kill
