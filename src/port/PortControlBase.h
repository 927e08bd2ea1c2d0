// SPDX-License-Identifier: Apache-2.0
#pragma once

// One way of reaching the printer (network or USB). The queue's port owns one transport and
// deletes it through this base; every transport closes itself in its destructor.
class PortControlBase {
public:
    virtual ~PortControlBase() = default;

    // Sends one command and receives the printer's reply. On entry *replyLength is the capacity
    // of reply, on success the number of reply bytes. False when the printer did not answer.
    virtual bool SendRecvData(unsigned char* command, unsigned commandLength, unsigned char* reply,
                              unsigned* replyLength);
    virtual bool OpenPort();
    virtual void ClosePort();

    bool isPortOpen() const { return mOpen; }

protected:
    unsigned mTimeout = 0; // seconds
    unsigned mRetries = 0;
    bool mOpen = false;
};
