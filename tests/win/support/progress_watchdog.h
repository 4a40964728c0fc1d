// Ends the process when a long seeded run stops making progress, after it has said where it
// stood: a hang then fails at once with its steps, instead of waiting for the test's time limit.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace testing_support {

class ProgressWatchdog {
public:
    // progress: any number that changes with each step; report: prints the hang and the steps.
    ProgressWatchdog(DWORD hangMs, std::function<long long()> progress, std::function<void()> report)
        : m_thread([this, hangMs, progress = std::move(progress), report = std::move(report)] {
              long long last = 0;
              bool seen = false;
              ULONGLONG since = GetTickCount64();
              while (!m_stop) {
                  Sleep(100);
                  const long long now = progress();
                  if (!seen || now != last) {
                      seen = true;
                      last = now;
                      since = GetTickCount64();
                  } else if (GetTickCount64() - since > hangMs) {
                      report();
                      TerminateProcess(GetCurrentProcess(), 3);
                  }
              }
          })
    {
    }
    ~ProgressWatchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    ProgressWatchdog(const ProgressWatchdog&) = delete;
    ProgressWatchdog& operator=(const ProgressWatchdog&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace testing_support
