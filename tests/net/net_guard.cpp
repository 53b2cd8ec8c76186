// The win32 half of the network guard: listens on 127.0.0.1 port 0, writes the port to the file
// named by its argument, and waits a bounded time for one connection that sends "guard".
// Exit code 0 when that connection came, 1 otherwise.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>

namespace {

int Listen(const char* portFile) {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) return 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    int rc = 1;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener, 1) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        if (FILE* f = std::fopen(portFile, "w")) {
            std::fprintf(f, "%u\n", ntohs(address.sin_port));
            std::fclose(f);
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listener, &readable);
            timeval wait{15, 0};
            if (select(0, &readable, nullptr, nullptr, &wait) == 1) {
                SOCKET peer = accept(listener, nullptr, nullptr);
                if (peer != INVALID_SOCKET) {
                    char text[6] = {};
                    int got = 0;
                    while (got < 5) {
                        const int r = recv(peer, text + got, 5 - got, 0);
                        if (r <= 0) break;
                        got += r;
                    }
                    if (got == 5 && std::strcmp(text, "guard") == 0) rc = 0;
                    closesocket(peer);
                }
            }
        }
    }
    closesocket(listener);
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;
    const int rc = Listen(argv[1]);
    WSACleanup();
    return rc;
}
