#!/usr/bin/env bash
# Serves a built site (tools/web/site.sh) as a web host should, with Debian's nginx run as an
# ordinary process: the config is written into a fresh temporary folder, nothing of the
# system's nginx set-up is used or changed. Precompressed brotli and gzip copies go out to the
# browsers that take them; the build's hashed folder may be cached for a year, the page, the
# worker and the manifest are asked again every time.
#
#   serve.sh SITE_DIR PORT        # runs in the foreground until stopped
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SITE_DIR PORT" >&2; exit 2; }
site="$(cd "$1" && pwd)" port="$2"
[ -f "$site/index.html" ] || { echo "serve: $site has no index.html" >&2; exit 1; }
nginx="$(command -v nginx || echo /usr/sbin/nginx)"
[ -x "$nginx" ] || { echo "serve: nginx is not installed" >&2; exit 1; }
brotli_module=/usr/lib/nginx/modules/ngx_http_brotli_static_module.so
[ -f "$brotli_module" ] || { echo "serve: $brotli_module is missing" >&2; exit 1; }

conf_dir="$(mktemp -d "${TMPDIR:-/tmp}/whisker-rain-nginx.XXXXXX")"
trap 'rm -rf "$conf_dir"' EXIT
# Run as root, nginx would hand its workers to "nobody"; they only read the site.
user_line=""
[ "$(id -u)" -eq 0 ] && user_line="user root;"
cat > "$conf_dir/nginx.conf" <<CONF
load_module $brotli_module;
$user_line
worker_processes 1;
daemon off;
pid $conf_dir/nginx.pid;
error_log stderr warn;
events { worker_connections 256; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path $conf_dir/body;
    proxy_temp_path $conf_dir/proxy;
    fastcgi_temp_path $conf_dir/fastcgi;
    uwsgi_temp_path $conf_dir/uwsgi;
    scgi_temp_path $conf_dir/scgi;
    sendfile on;
    server {
        listen 127.0.0.1:$port;
        root $site;
        index index.html;
        brotli_static on;
        gzip_static on;
        gzip_vary on;
        # Named by their content: the same name never changes its bytes.
        location ~ ^/b-[0-9a-f]+/ {
            add_header Cache-Control "public, max-age=31536000, immutable";
        }
        location ~ \.webmanifest\$ {
            types { application/manifest+json webmanifest; }
            add_header Cache-Control "no-cache";
        }
        location / {
            add_header Cache-Control "no-cache";
        }
    }
}
CONF
"$nginx" -p "$conf_dir" -c "$conf_dir/nginx.conf" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$conf_dir"' EXIT INT TERM
wait "$server"
