#!/usr/bin/env python3
"""Records telemetry posts: an http.server on 127.0.0.1 that answers every POST with 200 and keeps
its headers and body as files in a folder (post-N.head, post-N.body, in order of arrival).

Usage: telemetry_recorder.py FOLDER [PORT]. PORT 0 (the default) takes a free port; the port is
written to FOLDER/port once the server listens. The server stops after 300 s, or when FOLDER/stop
exists, whichever comes first.
"""
import http.server
import os
import sys
import threading
import time


class Recorder(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    count = 0
    lock = threading.Lock()

    def do_POST(self):
        length = int(self.headers.get('Content-Length', '0'))
        body = self.rfile.read(length)
        with Recorder.lock:
            index = Recorder.count
            Recorder.count += 1
        base = os.path.join(self.server.folder, 'post-%d' % index)
        with open(base + '.head', 'w', encoding='utf-8') as f:
            f.write('%s %s\n' % (self.command, self.path))
            for name, value in self.headers.items():
                f.write('%s: %s\n' % (name, value))
        with open(base + '.body', 'wb') as f:
            f.write(body)
        self.send_response(200)
        self.send_header('Content-Length', '0')
        self.send_header('Connection', 'close')
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Recorder)
    server.folder = folder
    with open(os.path.join(folder, 'port.tmp'), 'w') as f:
        f.write(str(server.server_address[1]))
    os.rename(os.path.join(folder, 'port.tmp'), os.path.join(folder, 'port'))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    deadline = time.time() + 300
    while time.time() < deadline and not os.path.exists(os.path.join(folder, 'stop')):
        time.sleep(0.05)
    server.shutdown()


if __name__ == '__main__':
    main()
