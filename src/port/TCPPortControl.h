// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

#include "PortControlBase.h"
#include "TcpAddress.h"

// The network transport: the printer's query service on TCP. Each query is two framed requests:
// the first carries the command, the second fetches the printer's answer. Header words are
// big-endian.
class TCPPortControl : public PortControlBase {
public:
    static constexpr unsigned OP_SEND_COMMAND = 0x220038;
    static constexpr unsigned OP_READ_REPLY = 0x22003C;
    static constexpr unsigned HEADER_SIZE = 16;

    // host: a host name or an IPv4 or IPv6 address, resolved here; port: decimal port number.
    // Created closed; with no address, opening fails as an invalid address.
    TCPPortControl(const char* host, const char* port, unsigned timeout, unsigned retries);
    // Addresses resolved beforehand, tried in turn at each opening. Created closed.
    TCPPortControl(std::vector<TcpAddress> addresses, unsigned timeout, unsigned retries);
    ~TCPPortControl() override;

    bool SendRecvData(unsigned char* command, unsigned commandLength, unsigned char* reply,
                      unsigned* replyLength) override;
    bool OpenPort() override;
    void ClosePort() override;

    bool sendData(unsigned char* command, unsigned length, unsigned char* reply,
                  unsigned* replyLength);
    bool recvData(unsigned char* command, unsigned length, unsigned char* reply,
                  unsigned* replyLength);

    // Writes the four header words big-endian; returns the header size.
    static int __MplxFormRequestHdr(unsigned char* out, unsigned a, unsigned b, unsigned c,
                                    unsigned d);

private:
    // How a transfer on the connection ended. Gone: the printer had closed or reset the
    // connection before it took the request or sent a byte of its reply.
    enum class Transfer { Done, Gone, Failed };

    // One request and its reply; throws on failure. With mayFindGone, a connection found gone
    // is closed without a word and gives false instead.
    bool request(unsigned operation, unsigned char* payload, unsigned length, unsigned char* reply,
                 unsigned* replyLength, bool mayFindGone = false);
    Transfer __MplxSockSend(unsigned char* data, unsigned length);
    Transfer __MplxSockRecv(unsigned char* data, unsigned* length);
    std::vector<TcpAddress> mAddresses; // tried in turn at each opening
    int mSocket = -1;                   // -1 when none
};
