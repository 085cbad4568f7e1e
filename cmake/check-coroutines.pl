#!/usr/bin/perl
# GCC 12 destroys a lambda written inside a co_await operand twice (its captures are freed
# early). This check fails the suite when one appears: bind the future to a local first.
use strict;
use warnings;
use File::Find;

my @roots = @ARGV;
my $bad = 0;
find(sub {
    return unless /\.(cpp|h)$/;
    my $path = $File::Find::name;
    open(my $fh, '<', $_) or return;
    local $/;
    my $text = <$fh>;
    close $fh;
    while ($text =~ /\bco_await\b([^;]*)/g) {
        my $operand = $1;
        my $start = $-[0];
        if ($operand =~ /\[[^\]\[]*\]\s*(\(|\{|mutable\b|->)/) {
            my $line = (substr($text, 0, $start) =~ tr/\n//) + 1;
            print "$path:$line: a lambda inside a co_await operand; bind it to a local first\n";
            $bad = 1;
        }
    }
}, @roots);
exit $bad;
