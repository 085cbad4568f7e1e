#!/usr/bin/perl
# Includes never run upward. Each folder of a module may include its own headers and those of
# the folders it stands on; the formats have no database, and the model shows no widget.
use strict;
use warnings;
use File::Find;

my $root = shift @ARGV;
my %below = (
    'TessaryCore/Base'     => [],
    'TessaryCore/Platform' => ['Base'],
    'TessaryCore/JSON'     => ['Base', 'Platform'],
    'TessaryCore/Workbook' => ['Base', 'Platform', 'Text'],
    'TessaryCore/Text'     => ['Base', 'Platform'],
    'TessaryCore/Engine'   => ['Base', 'Platform', 'JSON', 'Workbook', 'Text'],
);
my @formats = qw(Base Platform JSON Workbook Text);
# Folders of the application: Model stands on the core and the wire; every widget folder on Model
# and Look.
my @core = (@formats, 'Engine', 'TessaryWire');
# The wire and the bridge use no Qt; the wire includes nothing of ours but itself.
my %plain = ('TessaryWire' => ['TessaryWire'], 'tessary-mcp' => ['TessaryWire']);
my $bad = 0;

sub complain { print "$_[0]:$_[1]: $_[2]\n"; $bad = 1; }

find(sub {
    return unless /\.(cpp|h)$/;
    my $path = $File::Find::name;
    (my $rel = $path) =~ s{^\Q$root\E/}{};
    my ($top) = $rel =~ m{^([^/]+)/};
    if (defined $top && exists $plain{$top}) {
        open(my $fh, '<', $_) or return;
        my $n = 0;
        while (my $line = <$fh>) {
            $n++;
            if ($line =~ /^\s*#\s*include\s+"([^"\/]+)\//) {
                my $to = $1;
                complain($rel, $n, "$top may not include $to") unless grep { $_ eq $to } @{$plain{$top}};
            }
            complain($rel, $n, "$top uses no Qt") if $line =~ /^\s*#\s*include\s+<Q/;
        }
        close $fh;
        return;
    }
    my ($module, $folder) = $rel =~ m{^([^/]+)/([^/]+)/};
    return unless defined $folder;
    open(my $fh, '<', $_) or return;
    my $n = 0;
    while (my $line = <$fh>) {
        $n++;
        if ($module eq 'TessaryCore') {
            my $key = "$module/$folder";
            next unless exists $below{$key};
            if ($line =~ /^\s*#\s*include\s+"([^"\/]+)\//) {
                my $to = $1;
                next if $to eq $folder || grep { $_ eq $to } @{$below{$key}};
                complain($rel, $n, "$folder may not include $to");
            }
            if (grep({ $_ eq $folder } @formats) && $line =~ /^\s*#\s*include\s+[<"](duckdb|QCoro)/) {
                complain($rel, $n, "the formats use no database and no QCoro");
            }
        } elsif ($module eq 'Tessary' && $folder eq 'Model') {
            if ($line =~ /^\s*#\s*include\s+"([^"\/]+)\//) {
                my $to = $1;
                complain($rel, $n, "Model may not include $to")
                    unless $to eq 'Model' || grep { $_ eq $to } @core;
            }
            if ($line =~ /^\s*#\s*include\s+<(QtWidgets|QWidget|QApplication|QMainWindow|QDialog|QMessageBox|QFileDialog|QAbstract\w*View|Q\w*View|QLabel|QPushButton|QMenu\w*|QAction|QStyle\w*|QLineEdit|QPlainTextEdit|QTextEdit|QToolBar|QToolButton|QSplitter|QScrollArea|QLayout|Q\w+Layout)>/) {
                complain($rel, $n, "Model shows no widget ($1)");
            }
        }
    }
    close $fh;
}, "$root/TessaryCore", grep { -d } map { "$root/$_" } ('Tessary', sort keys %plain));
exit $bad;
